#pragma once
#include <memory>

#include "CMN/CarouselViewDecorator.h"
#include "platform/display/Group.h"
#include "platform/motion/Timer.h"

namespace app {

// The gallery page of the endless carousel: twelve numbered cards that wrap round in both
// directions under a drag, the arrows, and a drift that turns round every few seconds.
class GalleryCarouselPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();
  void decorate();
  void clean() override;

 private:
  void drift();
  std::shared_ptr<CMN::CarouselViewDecorator> carousel_;
  platform::TimerHandle drift_;
  double direction_ = -1;
};

}  // namespace app
