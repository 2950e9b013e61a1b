#pragma once
#include <memory>
#include <optional>
#include <string>

#include "CMN/AssetManager.h"
#include "CMN/ButtonDecorator.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"

namespace app {

// The gallery page of the asset download manager: it reads the descriptor of the gallery's asset
// from the content server, downloads the asset and draws its status and percentage as a bar; its
// button deletes the asset and downloads it again.
class GalleryAssetPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void fetchDescriptor();
  void download(const CMN::AssetManager::AssetFileDescriptor& file);
  void showStatus(const std::string& status, std::optional<double> pct);
  void again();

  std::optional<CMN::AssetManager::AssetFileDescriptor> file_;
  std::shared_ptr<platform::Text> status_;
  std::shared_ptr<platform::Rect> bar_;
  std::shared_ptr<CMN::ButtonDecorator> againButton_;
};

}  // namespace app
