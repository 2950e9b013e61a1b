#pragma once
#include <memory>

#include "platform/display/Group.h"
#include "platform/display/Sprite.h"

namespace zadozudavu {

struct StarOptions {
  double timeScale = 1;  // larger is slower
};

// A small star that twinkles through the four pictures of its sheet, still on the first until
// startTwinkling.
class StarDecorator : public platform::Group {
 public:
  static constexpr double kTwinkleMs = 1200;  // the whole sequence at timeScale 1

  void decorate(StarOptions options = {});
  void startTwinkling();
  void clean() override;

  // None when the star sheet could not be read.
  const std::shared_ptr<platform::Sprite>& sprite() const { return sprite_; }

 private:
  std::shared_ptr<platform::Sprite> sprite_;
};

}  // namespace zadozudavu
