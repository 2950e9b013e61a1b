#pragma once
#include <memory>

#include "platform/display/Group.h"
#include "platform/display/Text.h"

namespace CMN {
class ButtonDecorator;
}

namespace app {

// The gallery page of the unzip helper: it unpacks the archive the build ships into the caches
// folder and lists what the callback finds there; a button removes the folder and unpacks it again.
class GalleryUnzipPage : public platform::Group {
 public:
  static constexpr const char* kArchive = "GalleryPack.zip";
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void unzip();
  void unzipped();
  std::shared_ptr<platform::Text> status_;
  std::shared_ptr<CMN::ButtonDecorator> button_;
};

}  // namespace app
