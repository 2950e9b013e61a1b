/*
 * Shows a star as a four-picture sprite taken from a shared sheet. decorate() has to run before
 * startTwinkling(), since it makes the sprite; without one, the other methods skip the sprite
 * work.
 */
#include "zadozudavu/StarDecorator.h"

#include "CMN/KPUtil/Log.h"
#include "CMN/SpriteSheet.h"

namespace zadozudavu {
namespace {

constexpr const char* kStarSheetModule = "zadozudavu.star_sprite";
constexpr const char* kStarSheetImage = "zadozudavu/images/star_sprite.png";

}  // namespace

void StarDecorator::decorate(StarOptions options) {
  // The module stays in the module cache; each star makes its own image sheet from it.
  const auto sheet = CMN::loadSpriteSheet(kStarSheetModule, kStarSheetImage);
  // A failed load is logged and leaves sprite_ empty, so the star is an empty group rather than an
  // error for the caller.
  if (!sheet || !sheet->imageSheet) {
    CMN::KPUtil::logError("StarDecorator.decorate() can't load the star sheet " +
                          std::string(kStarSheetModule));
    return;
  }
  // The time covers all four pictures: a timeScale of 2 gives 2400 ms, or 600 ms for each.
  sprite_ = platform::newSprite(sheet->imageSheet, {{.name = "twinkle",
                                                     .start = 1,
                                                     .count = 4,
                                                     .time = kTwinkleMs * options.timeScale,
                                                     .loopCount = 0,
                                                     .loopDirection = "forward"}});
  if (sprite_) insert(sprite_);
}

void StarDecorator::startTwinkling() {
  if (sprite_) sprite_->play();
}

void StarDecorator::clean() {
  CMN::KPUtil::logDebug("StarDecorator.clean()");
  if (sprite_) {
    sprite_->pause();
    sprite_->removeSelf();
  }
  // Dropping the pointer turns a later startTwinkling() into a no-op.
  sprite_.reset();
  Group::clean();
}

}  // namespace zadozudavu
