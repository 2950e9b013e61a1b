#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Sprite.h"
#include "platform/system/FileSystem.h"

namespace CMN {

// A still picture of one named frame of a sprite-loader sheet, centred on the group, with a tint
// and a greyed look.
class SpriteImageDecorator : public platform::Group {
 public:
  // False, with an error line, for a sheet the loader rejects or a frame it does not know; the
  // group then stays empty.
  bool decorate(const std::string& spriteSheetID, const std::string& frameName,
                std::optional<platform::Directory> directory = std::nullopt);
  const std::shared_ptr<platform::Sprite>& getSpriteInstance() const { return sprite_; }
  void setFillColor(double red, double green, double blue, double alpha = 1);
  // Grey (0.8) with the flag set; the picture's own colours without it.
  void shade(bool flag);
  void clean() override;

 private:
  std::shared_ptr<platform::Sprite> sprite_;
};

}  // namespace CMN
