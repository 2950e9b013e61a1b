/*
 * Plays two clips in turn on one player, with playNext as the single switch between them. The
 * sprite data is installed before the clip is set up. flapping_ tells which clip is on, and each
 * turn ends in its own way, by a timer or by the clip's completion, but both lead back to
 * playNext.
 */
#include "app/GalleryClipPage.h"

#include <string>

#include "CMN/GlobalConfig.h"
#include "app/GallerySpriteData.h"
#include "platform/core/Lifetime.h"

namespace app {
namespace {

constexpr const char* kClipFile = "spare_gallery_clips.json";
constexpr double kFlapMs = 2400;

}  // namespace

std::shared_ptr<platform::Group> GalleryClipPage::build() {
  auto page = platform::make<GalleryClipPage>();
  page->decorate();
  return page;
}

void GalleryClipPage::decorate() {
  installGallerySpriteData();
  const double w = CMN::globals().W.value_or(480);
  galleryCaption(*this, "A frame-sequence clip: the bird flaps, then glides", w / 2, 80, 14);
  clip_ = platform::make<CMN::VideoClipDecorator>();
  clip_->decorate(kClipFile);
  clip_->x = w / 2;
  clip_->y = 180;
  clip_->xScale = clip_->yScale = 1.5;
  insert(clip_);
  playNext();
}

// The flap loops for ever, so it is ended by a timer; the glide ends by itself and calls back.
void GalleryClipPage::playNext() {
  // The flag starts false and is flipped before it is read, so the first call plays the flap.
  flapping_ = !flapping_;
  if (flapping_) {
    clip_->playClip("fly");
    flapEnd_ = platform::timer::performWithDelay(
        kFlapMs, std::function<void()>(platform::guard(this, [this] { playNext(); })));
    return;
  }
  clip_->playClip("glide", {.onComplete = platform::guard(
                                this, [this](const std::string&, const std::string&) { playNext(); })});
}

void GalleryClipPage::clean() {
  // A flap timer left running would call playNext() on a cleaned player. During a glide the handle
  // belongs to a timer that has already fired.
  platform::timer::cancel(flapEnd_);
  clip_->clean();
  Group::clean();
}

}  // namespace app
