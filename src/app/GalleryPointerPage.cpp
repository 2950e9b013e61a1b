/*
 * Builds a static tutorial scene and sets two hint hands moving over it: one presses a button-like
 * picture under a spotlight, the other slides from an apple to a pear. The constants tie pointers
 * and targets together, so the hands, the spotlight and the pictures use the same coordinates.
 * decorate() inserts the targets first, then the spotlight, then the hands, and clean() ends the
 * animated parts before the group itself.
 */
#include "app/GalleryPointerPage.h"

#include "CMN/GlobalConfig.h"
#include "app/GallerySpriteData.h"
#include "platform/display/Image.h"

namespace app {
namespace {

constexpr double kHandWidth = 40, kHandHeight = 50;
constexpr double kTapX = 120, kTapY = 170;
constexpr double kDragFromX = 300, kDragToX = 420, kDragY = 170;

}  // namespace

std::shared_ptr<platform::Group> GalleryPointerPage::build() {
  auto page = platform::make<GalleryPointerPage>();
  page->decorate();
  return page;
}

std::shared_ptr<CMN::HintHandDecorator> GalleryPointerPage::makeHand(double x, double y) {
  auto hand = platform::make<CMN::HintHandDecorator>();
  // The fingertip, at the top of the picture, marks the home point.
  hand->decorate("CMN/cmn_images/CMN_HintHand.png", kHandWidth, kHandHeight,
                 {.imgDeltaY = kHandHeight / 2,
                  .hintHandPressedImageFileName = "CMN/cmn_images/CMN_HintHand_Pressed.png"});
  hand->x = x;
  hand->y = y;
  insert(hand);
  return hand;
}

void GalleryPointerPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  galleryCaption(*this, "A tap under a spotlight, and a drag", w / 2, 80, 14);
  // The picture may fail to load, and then only the button is left out; the caption, spotlight and
  // hand still mark the spot.
  if (auto button = platform::newImageRect("CMN/cmn_images/CMN_Btn_ParentCheckBg.png", 120, 24)) {
    button->x = kTapX;
    button->y = kTapY;
    insert(button);
  }
  galleryCaption(*this, "Tap here", kTapX, kTapY);
  // The registry has to be in place before the two sprites below are decorated from its sheet.
  installGallerySpriteData();
  from_ = platform::make<CMN::SpriteImageDecorator>();
  to_ = platform::make<CMN::SpriteImageDecorator>();
  from_->decorate(kGallerySpriteSheet, "apple");
  to_->decorate(kGallerySpriteSheet, "pear");
  from_->x = kDragFromX;
  to_->x = kDragToX;
  from_->y = to_->y = kDragY;
  insert(from_);
  insert(to_);
  spotlight_ = platform::make<CMN::CircleHighlighterDecorator>();
  spotlight_->decorate();
  insert(spotlight_);
  // The radius of 70 reaches past half the button's width, which is 60. With dontAutoRemove set,
  // the page ends the spotlight itself in clean().
  spotlight_->highlight(kTapX, kTapY, {.radius = 70, .delay = 200, .alpha = 0.35, .dontAutoRemove = true});
  tapHand_ = makeHand(kTapX, kTapY);
  tapHand_->startPointingHand({.numRepeats = 1, .loopWaitDuration = 3500, .numPresses = 2, .pointTime = 900});
  dragHand_ = makeHand(kDragFromX, kDragY);
  // The distance is 420 - 300 = 120, and both pictures share one y, so the hand's slide ends on
  // the pear.
  dragHand_->startSlidingHand(0, {.numRepeats = 1,
                                  .travelDistance = kDragToX - kDragFromX,
                                  .loopWaitDuration = 2000,
                                  .easingFxn = platform::easing::inOutQuad});
}

void GalleryPointerPage::clean() {
  for (const auto& hand : {tapHand_, dragHand_}) hand->clean();
  spotlight_->clean();
  from_->clean();
  to_->clean();
  Group::clean();
}

}  // namespace app
