/*
 * Opens a resource page in an overlay over the whole app. overlay_ also serves as the open flag:
 * openOverlay() sets it, and closeOverlay(), called by the overlay itself or by clean(), resets it
 * so that the button works again.
 */
#include "app/GalleryWebViewPage.h"

#include "CMN/GlobalConfig.h"
#include "app/GalleryWidgets.h"
#include "platform/core/Runtime.h"

namespace app {

std::shared_ptr<platform::Group> GalleryWebViewPage::build() {
  auto page = platform::make<GalleryWebViewPage>();
  page->decorate();
  return page;
}

void GalleryWebViewPage::decorate() {
  const auto& config = CMN::globals();
  openButton_ = galleryButton("Open the web page", config.W.value_or(480) / 2, config.H.value_or(320) / 2,
                              150, platform::guard(this, [this] { openOverlay(); }));
  insert(openButton_);
}

void GalleryWebViewPage::openOverlay() {
  // A second overlay would replace the only pointer to the first, which closeOverlay() could then
  // no longer clean.
  if (overlay_) return;
  const auto& config = CMN::globals();
  overlay_ = platform::make<CMN::WebViewDecorator>();
  overlay_->x = config.W.value_or(480) / 2;
  overlay_->y = config.H.value_or(320) / 2;
  // Above the gallery's own Home button, as the overlay is above everything in the app.
  platform::Runtime::current().stage().insert(overlay_);
  overlay_->decorate(kPageFile, platform::guard(this, [this] { closeOverlay(); }),
                     {.baseDir = platform::Directory::resource});
}

void GalleryWebViewPage::closeOverlay() {
  if (overlay_) overlay_->clean();
  overlay_.reset();
}

void GalleryWebViewPage::clean() {
  // The overlay hangs on the stage, not in this group, so it needs closing separately.
  closeOverlay();
  if (openButton_) openButton_->clean();
  platform::Group::clean();
}

}  // namespace app
