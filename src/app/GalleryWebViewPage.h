#pragma once
#include <memory>

#include "CMN/ButtonDecorator.h"
#include "CMN/WebViewDecorator.h"
#include "platform/display/Group.h"

namespace app {

// The gallery page of the web view overlay: its button opens a page of the app's resources over the
// whole screen, the gallery's Home button included; the overlay's back button (or Escape with
// --back-key) closes it.
class GalleryWebViewPage : public platform::Group {
 public:
  static constexpr const char* kPageFile = "gallery/WebViewPage.html";
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void openOverlay();
  void closeOverlay();
  std::shared_ptr<CMN::WebViewDecorator> overlay_;
  std::shared_ptr<CMN::ButtonDecorator> openButton_;
};

}  // namespace app
