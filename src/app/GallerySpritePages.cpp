/*
 * Implements two sprite pages: one plays a bird clip that alternates between flapping and gliding,
 * the other shows a row of still frames in different looks. On the clip page playNext() is the
 * whole cycle: it starts one clip and arranges its own next call, by timer or by completion
 * callback. The still page is filled once from a table and needs no timer.
 */
#include "app/GallerySpritePages.h"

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
  // The cycle starts once the clip has been loaded and placed, since playNext() plays on clip_ at
  // once.
  playNext();
}

// The flap loops for ever, so it is ended by a timer; the glide ends by itself and calls back.
void GalleryClipPage::playNext() {
  // The flag is flipped before it is read, so a page on which it starts as false opens with the
  // flap, and each later call switches to the other clip.
  flapping_ = !flapping_;
  if (flapping_) {
    clip_->playClip("fly");
    flapEnd_ = platform::timer::performWithDelay(
        kFlapMs, std::function<void()>(platform::guard(this, [this] { playNext(); })));
    return;
  }
  // No timer is set for the glide; its completion calls playNext(), which flips the flag back and
  // starts the flap.
  clip_->playClip("glide", {.onComplete = platform::guard(
                                this, [this](const std::string&, const std::string&) { playNext(); })});
}

void GalleryClipPage::clean() {
  // A flap still running has a timer pending, which must not call playNext() on a cleaned clip.
  platform::timer::cancel(flapEnd_);
  clip_->clean();
  Group::clean();
}

std::shared_ptr<platform::Group> GallerySpriteImagePage::build() {
  auto page = platform::make<GallerySpriteImagePage>();
  page->decorate();
  return page;
}

void GallerySpriteImagePage::decorate() {
  installGallerySpriteData();
  const double w = CMN::globals().W.value_or(480);
  galleryCaption(*this, "Sprite images of one sheet: as drawn, shaded and tinted", w / 2, 80, 14);
  struct Shown {
    const char* frame;
    const char* caption;
    int look;  // 0 as drawn, 1 shaded, 2 tinted
  };
  // A new picture needs only a row here: the spacing and the loop both take their count from the
  // table.
  const Shown shown[] = {{"apple", "apple", 0},
                         {"pear", "pear", 0},
                         {"bird_1", "bird", 0},
                         {"pear", "shaded", 1},
                         {"apple", "tinted", 2}};
  // Half a gap is left at each end: five pictures on a width of 480 stand 96 apart, the first at x
  // 48 and the last at 432.
  const double gap = w / std::size(shown);
  for (std::size_t i = 0; i < std::size(shown); ++i) {
    auto image = platform::make<CMN::SpriteImageDecorator>();
    image->decorate(kGallerySpriteSheet, shown[i].frame);
    if (shown[i].look == 1) image->shade(true);
    if (shown[i].look == 2) image->setFillColor(0.5, 0.7, 1);
    image->x = gap * (static_cast<double>(i) + 0.5);
    image->y = 170;
    insert(image);
    galleryCaption(*this, shown[i].caption, image->x, 230);
    // images_ takes over the local pointer here, so nothing after this line in the loop may use
    // image.
    images_.push_back(std::move(image));
  }
}

void GallerySpriteImagePage::clean() {
  for (const auto& image : images_) image->clean();
  Group::clean();
}

}  // namespace app
