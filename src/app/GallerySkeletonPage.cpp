/*
 * Plays a skeletal character through a fixed round of animations and lets a tap interrupt it with
 * a hop. playNext() picks the next animation and moves the index on; a timer ends the looping
 * walk, while the others go through playAndGoOn() and continue from their completion callback.
 * Both kinds of wait share the handle walkEnd_, so a tap or clean() has one timer to cancel.
 */
#include "app/GallerySkeletonPage.h"

#include <array>
#include <string>

#include "CMN/GlobalConfig.h"
#include "app/GallerySpriteData.h"
#include "platform/core/Lifetime.h"
#include "platform/display/PaintedObject.h"

namespace app {
namespace {

constexpr const char* kSheet = "story_howtosleep_frank_sprites";
constexpr const char* kRig = "spare_walker.json";
constexpr double kWalkMs = 4000;
constexpr std::array<const char*, 4> kAnimations{"walk", "wave", "hop", "idle"};

}  // namespace

std::shared_ptr<platform::Group> GallerySkeletonPage::build() {
  auto page = platform::make<GallerySkeletonPage>();
  page->decorate();
  return page;
}

void GallerySkeletonPage::decorate() {
  const double w = CMN::globals().W.value_or(480);
  galleryCaption(*this, "A skeletal character: mesh tail, IK gaze, shear lean", w / 2, 80, 14);
  caption_ = galleryCaption(*this, "", w / 2, 290, 14);
  // Invisible but touchable, behind him: taps anywhere reach the hit test.
  auto touchArea = platform::make<platform::Rect>(w, CMN::globals().H.value_or(320));
  touchArea->setFillColor(0, 0, 0, 0.01);
  touchArea->x = w / 2;
  touchArea->y = CMN::globals().H.value_or(320) / 2;
  touchArea->addTouchListener(platform::guard(this, [this](platform::TouchEvent& e) { return onTouch(e); }));
  insert(0, touchArea);
  character_ = platform::make<CMN::SpineCharacterDecorator>();
  insert(character_);
  character_->x = w / 2;
  character_->y = 260;
  character_->decorate(
      kSheet, {.jsonFile = kRig, .jsonDir = platform::Directory::resource, .scale = 0.25, .boundsOn = true});
  // The round starts last, since it writes to caption_ and plays on character_, which must both
  // exist by then.
  playNext();
}

// The walk loops for ever, so a timer ends it; the others call back when they complete.
void GallerySkeletonPage::playNext() {
  const std::string animation = kAnimations[next_];
  // The index moves on before the animation plays and wraps round: after "idle" at 3 comes (3 + 1)
  // % 4 = 0, "walk" again.
  next_ = (next_ + 1) % kAnimations.size();
  if (animation == "walk") {
    caption_->setText(animation);
    character_->play(animation, {.loop = true});
    walkEnd_ = platform::timer::performWithDelay(
        kWalkMs, std::function<void()>(platform::guard(this, [this] { playNext(); })));
    return;
  }
  playAndGoOn(animation);
}

void GallerySkeletonPage::playAndGoOn(const std::string& animation) {
  caption_->setText(animation);
  character_->play(animation, {.onComplete = platform::guard(this, [this](const auto&) {
                                 // After the notice, not inside it: the next play changes the state's
                                 // listeners.
                                 walkEnd_ = platform::timer::performWithDelay(
                                     0, std::function<void()>(platform::guard(this, [this] { playNext(); })));
                               })});
}

bool GallerySkeletonPage::onTouch(const platform::TouchEvent& event) {
  // Touches that miss him, and phases other than the start, are still reported as handled.
  if (event.phase != platform::TouchPhase::began || !character_->containsPoint(event.x, event.y)) return true;
  // Without this, a timer left from the walk would call playNext() in the middle of the hop.
  platform::timer::cancel(walkEnd_);
  // The hop leaves next_ alone, so the round goes on where it was: a tap during the first walk,
  // when next_ is already 1, is followed by "wave".
  playAndGoOn("hop");
  return true;
}

void GallerySkeletonPage::clean() {
  // The timer goes first, so that no playNext() is due once the character has been cleaned.
  platform::timer::cancel(walkEnd_);
  character_->clean();
  Group::clean();
}

}  // namespace app
