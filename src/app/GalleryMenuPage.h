#pragma once
#include <memory>

#include "CMN/ButtonDecorator.h"
#include "platform/display/Group.h"
#include "zadozudavu/MenuDecorator.h"

namespace app {

// The gallery page of the popup menu frame: the frame pops in around a few lines of content when
// the page opens; its close button (or the shade, or the back key with --back-key) closes it, and
// the page's button shows it again.
class GalleryMenuPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void showMenu();
  void hideMenu();
  void closeMenu();
  std::shared_ptr<zadozudavu::MenuDecorator> menu_;
  std::shared_ptr<CMN::ButtonDecorator> showButton_;
};

}  // namespace app
