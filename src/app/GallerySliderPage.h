#pragma once
#include <memory>

#include "CMN/SliderDecorator.h"
#include "platform/display/Group.h"
#include "platform/display/Text.h"
#include "platform/motion/Timer.h"

namespace app {

// The gallery page of the slide-to-confirm slider: a slide short of the end springs back; a full
// slide confirms, counts and sets the knob back.
class GallerySliderPage : public platform::Group {
 public:
  static std::shared_ptr<platform::Group> build();
  void decorate();
  void clean() override;

 private:
  void confirmed();
  std::shared_ptr<CMN::SliderDecorator> slider_;
  std::shared_ptr<platform::Text> status_;
  int confirmations_ = 0;
  platform::TimerHandle reset_;
};

}  // namespace app
