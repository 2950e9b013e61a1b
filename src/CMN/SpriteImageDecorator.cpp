/*
 * Shows one frame of a sheet held by the shared sprite loader: decorate() registers this object as
 * a user of the sheet and inserts a one-frame sprite, and clean() takes the sprite out and gives
 * the sheet up. Tinting does nothing while there is no sprite.
 */
#include "CMN/SpriteImageDecorator.h"

#include "CMN/KPUtil/Log.h"
#include "CMN/SpriteLoader.h"

namespace CMN {

bool SpriteImageDecorator::decorate(const std::string& spriteSheetID, const std::string& frameName,
                                    std::optional<platform::Directory> directory) {
  const auto info = SpriteLoader::getSpriteSheetInfo(spriteSheetID, this, directory);
  if (!info) return false;
  const auto frame = info->frameNames.find(frameName);
  if (frame == info->frameNames.end()) {
    // The loader has already registered this object, and that lasts until clean().
    KPUtil::logError("SpriteImageDecorator.decorate() invalid frameName " + frameName + " for spriteSheet " +
                     spriteSheetID);
    return false;
  }
  sprite_ = platform::newSprite(info->imageSheet, {{.name = "default", .frames = {frame->second}}});
  if (!sprite_) return false;
  // A frame 100 pixels wide in a high-resolution sheet thus shows 50 wide.
  if (info->isHighRes) sprite_->xScale = sprite_->yScale = 0.5;
  insert(sprite_);
  return true;
}

void SpriteImageDecorator::setFillColor(double red, double green, double blue, double alpha) {
  if (sprite_) sprite_->setFillColor(red, green, blue, alpha);
}

void SpriteImageDecorator::shade(bool flag) {
  const double level = flag ? 0.8 : 1;
  setFillColor(level, level, level);
}

void SpriteImageDecorator::clean() {
  if (sprite_) sprite_->removeSelf();
  sprite_.reset();
  SpriteLoader::unregisterVideoClip(this);
  Group::clean();
}

}  // namespace CMN
