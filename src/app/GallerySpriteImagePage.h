#pragma once
#include <memory>
#include <vector>

#include "CMN/SpriteImageDecorator.h"
#include "platform/display/Group.h"

namespace app {

// The gallery page of the sprite image: frames of one sheet, as they are, shaded and tinted.
class GallerySpriteImagePage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();
  void decorate();
  void clean() override;

 private:
  std::vector<std::shared_ptr<CMN::SpriteImageDecorator>> images_;
};

}  // namespace app
