/*
 * Requests cross-promotion data, keeps it in data_ and opens a menu built from it. The menu
 * appears by itself when the data arrives, and the button can show it again later from the same
 * data without another request.
 */
#include "app/GalleryMoreAppsPage.h"

#include "CMN/GlobalConfig.h"
#include "CMN/XPromoAssetManager.h"
#include "app/GalleryWidgets.h"

namespace app {

std::shared_ptr<platform::Group> GalleryMoreAppsPage::build() {
  auto page = platform::make<GalleryMoreAppsPage>();
  page->decorate();
  return page;
}

void GalleryMoreAppsPage::decorate() {
  const auto& config = CMN::globals();
  const double w = config.W.value_or(480), h = config.H.value_or(320);
  status_ = galleryText("Asking the content server for the cross-promotion data...", w / 2, h / 2 - 30);
  insert(status_);
  showButton_ =
      galleryButton("Show the menu", w / 2, h / 2 + 20, 150, platform::guard(this, [this] { showMenu(); }));
  insert(showButton_);
  // Asked for last, because received() writes to status_ and inserts the menu over what the page
  // already holds.
  CMN::XPromoAssetManager::getXPromo(platform::guard(
      this, [this](std::optional<platform::json::Value> data) { received(std::move(data)); }));
}

void GalleryMoreAppsPage::received(std::optional<platform::json::Value> data) {
  data_ = std::move(data);
  // Without data the page only changes its text; data_ stays empty, so the button has nothing to
  // show.
  if (!data_) {
    status_->setText("No cross-promotion data: the content server has none, or none is reachable");
    return;
  }
  status_->setText(std::to_string((*data_)["appList"].size()) + " apps from the content server");
  showMenu();
}

void GalleryMoreAppsPage::showMenu() {
  // The button exists before the answer does, so a press in that time is ignored, as is one while
  // a menu is open.
  if (menu_ || !data_) return;
  menu_ = platform::make<zadozudavu::XPromoMenuDecorator>();
  menu_->decorate(*data_, platform::guard(this, [this] { closeMenu(); }));
  insert(menu_);
  menu_->show();
}

void GalleryMoreAppsPage::closeMenu() {
  if (menu_) menu_->clean();
  menu_.reset();
}

void GalleryMoreAppsPage::clean() {
  // The callback is withdrawn first, so that a late answer cannot open a new menu on a page being
  // cleaned.
  CMN::XPromoAssetManager::clearGetXPromoCallbackFxn();
  closeMenu();
  if (showButton_) showButton_->clean();
  platform::Group::clean();
}

}  // namespace app
