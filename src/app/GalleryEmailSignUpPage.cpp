/*
 * Opens a sign-up menu along with the page and keeps a button that opens it again. menu_ is the
 * whole state: while it is set a menu is open and openMenu does nothing, and closeMenu empties it
 * so that the next press builds a new one.
 */
#include "app/GalleryEmailSignUpPage.h"

#include "CMN/GlobalConfig.h"
#include "app/GalleryWidgets.h"

namespace app {

std::shared_ptr<platform::Group> GalleryEmailSignUpPage::build() {
  auto page = platform::make<GalleryEmailSignUpPage>();
  page->decorate();
  return page;
}

void GalleryEmailSignUpPage::decorate() {
  const auto& config = CMN::globals();
  openButton_ = galleryButton("Sign up for mail", config.W.value_or(480) / 2, config.H.value_or(320) / 2, 150,
                              platform::guard(this, [this] { openMenu(); }));
  insert(openButton_);
  openMenu();
}

void GalleryEmailSignUpPage::openMenu() {
  if (menu_) return;
  menu_ = platform::make<zadozudavu::EmailSignUpMenuDecorator>();
  menu_->decorate(platform::guard(this, [this] { closeMenu(); }));
  insert(menu_);
  menu_->show();
}

void GalleryEmailSignUpPage::closeMenu() {
  // The check lets clean() call this even when the menu is already closed.
  if (menu_) menu_->clean();
  menu_.reset();
}

void GalleryEmailSignUpPage::clean() {
  closeMenu();
  if (openButton_) openButton_->clean();
  platform::Group::clean();
}

}  // namespace app
