#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/motion/Transition.h"

namespace CMN {

struct SliderOptions {
  std::optional<bool> isReversed;  // default: on Android
  bool isRotated = false;          // the track stands upright and the knob moves along y
  double sliderHeight = 48;
  std::string bgImag = "CMN/cmn_images/CMN_Slider_Background.png";
  std::string btnImag = "CMN/cmn_images/CMN_Slider_Btn.png";
  double sliderBtnLength = 44;
  platform::Color sliderTextColor{1, 0.95, 0, 1};
  double sliderMargin = 0;
};

struct SliderFadeOptions {
  double time = 0;
};

// A slide-to-confirm control: the knob must be dragged from one end of the track to the other;
// reaching the far end plays a sound and then calls back. Let go earlier, the knob slides home.
class SliderDecorator : public platform::Group {
 public:
  // False, with an error line, when the track is too short for the knob; nothing is built then.
  bool decorate(std::optional<double> x, std::optional<double> y, double width, const std::string& labelText,
                double fontSize, std::function<void()> callback, SliderOptions options = {});
  void reset();
  void hide(SliderFadeOptions options = {}) { fadeTo(0, options.time); }
  void show(SliderFadeOptions options = {}) { fadeTo(1, options.time); }
  void clean() override;

  bool isComplete() const { return complete_; }
  double width() const override { return width_; }
  const std::shared_ptr<platform::Image>& knob() const { return knob_; }
  const std::shared_ptr<platform::Text>& label() const { return label_; }
  // The knob's place along its axis, from the slider's centre.
  double knobPosition() const { return rotated_ ? knob_->y : knob_->x; }

 private:
  void buildTrack(const std::string& labelText, double fontSize);
  void buildKnob();
  bool onKnobTouch(platform::TouchEvent& event);
  double touchPosition(const platform::TouchEvent& event) const;
  void moveKnob(double position);
  void complete();
  void slideHome();
  void fadeTo(double alphaValue, double timeMs);

  SliderOptions options_;
  std::function<void()> callback_;
  double width_ = 0;
  bool reversed_ = false, rotated_ = false;
  double nearEnd_ = 0, farEnd_ = 0, start_ = 0, goal_ = 0;
  std::shared_ptr<platform::Group> track_;
  std::shared_ptr<platform::Image> knob_;
  std::shared_ptr<platform::Text> label_;
  platform::SoundHandle sound_;
  SoundChannel channel_;
  platform::TransitionHandle homeSlide_, fade_;
  bool complete_ = false;
};

}  // namespace CMN
