/*
 * Shows a popup menu frame around sample content and lets a button bring it back. Closing takes
 * two steps: hideMenu plays the animation, and its completion calls closeMenu, which cleans and
 * drops the menu. menu_ stays set until then, so pressing the button during the animation does not
 * create a second menu.
 */
#include "app/GalleryMenuPage.h"

#include "CMN/GlobalConfig.h"
#include "app/GalleryWidgets.h"

namespace app {
namespace {

constexpr double kPanelWidth = 360, kPanelHeight = 220;

// The parts are laid out around the group's own origin, the title at -50 and the body at 15, so
// the content can be placed as one piece. The text is 280 wide in a panel of 360, which leaves 40
// on either side if centred.
std::shared_ptr<platform::Group> menuContent() {
  auto content = platform::newGroup();
  auto title = galleryText("For parents", 0, -50, 22);
  title->setFillColor(0.35, 0.2, 0.1);
  content->insert(title);
  auto body = platform::newText({.text = "The frame of every menu for parents: the shade, the panel with its "
                                         "bars, and the close button in its corner.",
                                 .font = "Nunito-Regular",
                                 .fontSize = 13,
                                 .width = kPanelWidth - 80,
                                 .align = "center"});
  body->setFillColor(0.2, 0.15, 0.1);
  body->y = 15;
  content->insert(body);
  return content;
}

}  // namespace

std::shared_ptr<platform::Group> GalleryMenuPage::build() {
  auto page = platform::make<GalleryMenuPage>();
  page->decorate();
  return page;
}

void GalleryMenuPage::decorate() {
  const auto& config = CMN::globals();
  showButton_ = galleryButton("Show the menu", config.W.value_or(480) / 2, config.H.value_or(320) / 2, 150,
                              platform::guard(this, [this] { showMenu(); }));
  insert(showButton_);
  showMenu();
}

void GalleryMenuPage::showMenu() {
  if (menu_) return;
  menu_ = platform::make<zadozudavu::MenuDecorator>();
  // The close callback leads to hideMenu() and not to closeMenu(), as otherwise the menu would
  // vanish without its animation.
  menu_->decorate(platform::guard(this, [this] { hideMenu(); }), menuContent(), kPanelWidth, kPanelHeight,
                  {.doesBackgroundTouchCloseMenu = true});
  insert(menu_);
  menu_->show();
}

// Closing shows the hide animation before the menu goes.
void GalleryMenuPage::hideMenu() {
  if (menu_) menu_->hide({.onComplete = platform::guard(this, [this] { closeMenu(); })});
}

void GalleryMenuPage::closeMenu() {
  if (menu_) menu_->clean();
  menu_.reset();
}

void GalleryMenuPage::clean() {
  // Calls closeMenu() directly: the page is going away, so there is no time to wait for the hide
  // animation.
  closeMenu();
  if (showButton_) showButton_->clean();
  platform::Group::clean();
}

}  // namespace app
