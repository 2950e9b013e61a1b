#pragma once
#include <memory>

#include "CMN/VideoClipDecorator.h"
#include "platform/display/Group.h"
#include "platform/motion/Timer.h"

namespace app {

// The gallery page of the frame-sequence clip player: a bird that flaps (with its sound) and
// glides in turn.
class GalleryClipPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();
  void decorate();
  void clean() override;

 private:
  void playNext();
  std::shared_ptr<CMN::VideoClipDecorator> clip_;
  platform::TimerHandle flapEnd_;
  bool flapping_ = false;
};

}  // namespace app
