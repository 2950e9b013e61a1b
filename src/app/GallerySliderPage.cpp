/*
 * Shows a slide-to-confirm control and counts its confirmations. The slider calls confirmed() on a
 * full slide, which updates the status line and starts a timer that resets the slider, so it can
 * be used again; clean() cancels that timer before it cleans the slider.
 */
#include "app/GallerySliderPage.h"

#include <string>

#include "CMN/GlobalConfig.h"
#include "app/GallerySpriteData.h"
#include "platform/core/Lifetime.h"

namespace app {
namespace {

constexpr double kResetAfterMs = 800;

}  // namespace

std::shared_ptr<platform::Group> GallerySliderPage::build() {
  auto page = platform::make<GallerySliderPage>();
  page->decorate();
  return page;
}

void GallerySliderPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  galleryCaption(*this, "Slide the knob all the way across to confirm", w / 2, 90, 14);
  slider_ = platform::make<CMN::SliderDecorator>();
  insert(slider_);
  slider_->decorate(w / 2, 160, 260, "Unlock", 12, platform::guard(this, [this] { confirmed(); }));
  status_ = galleryCaption(*this, "Not confirmed yet", w / 2, 220);
}

void GallerySliderPage::confirmed() {
  ++confirmations_;
  status_->setText("Confirmed " + std::to_string(confirmations_) +
                   (confirmations_ == 1 ? " time" : " times"));
  // The slider is reset 800 ms after the confirmation, not inside its own callback.
  reset_ = platform::timer::performWithDelay(
      kResetAfterMs, std::function<void()>(platform::guard(this, [this] { slider_->reset(); })));
}

void GallerySliderPage::clean() {
  platform::timer::cancel(reset_);
  slider_->clean();
  Group::clean();
}

}  // namespace app
