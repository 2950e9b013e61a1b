#pragma once
#include <memory>

#include "CMN/ButtonDecorator.h"
#include "platform/display/Group.h"
#include "zadozudavu/EmailSignUpMenuDecorator.h"

namespace app {

// The gallery page of the mailing-list sign-up menu: the menu opens with the page; its close
// button (or the back key with --back-key) closes it, and the page's button opens it again. With
// --services naming the stand-in, an address is subscribed there.
class GalleryEmailSignUpPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void openMenu();
  void closeMenu();
  std::shared_ptr<zadozudavu::EmailSignUpMenuDecorator> menu_;
  std::shared_ptr<CMN::ButtonDecorator> openButton_;
};

}  // namespace app
