#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/motion/Easing.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"

namespace CMN {

struct HintHandOptions {
  double imgDeltaX = 0, imgDeltaY = 0;  // the home point
  std::optional<std::string> hintHandPressedImageFileName;
};

struct SlidingHandOptions {
  int numRepeats = 3;
  std::function<void()> onComplete;  // runs once, when the sliding hand is stopped
  double travelDistance = 60;
  bool isShaking = false;  // back and forth through the home point
  std::optional<double> loopWaitDuration;
  platform::Easing easingFxn = platform::easing::linear;
};

struct PointingHandOptions {
  int numRepeats = 3;
  std::optional<double> loopWaitDuration;
  std::optional<int> numPresses;              // kept for later calls that leave it out
  std::optional<double> pressDuration;        // likewise
  double pointDeltaX = 10, pointDeltaY = 60;  // where the approach starts, from home
  double pointTime = 1200;
};

// A hand that shows a player what to do: it slides in a direction, or comes in and presses at a
// spot. Both motions repeat a number of times and can loop after a wait.
class HintHandDecorator : public platform::Group {
 public:
  // False, with an error line, when the hand's picture cannot be loaded.
  bool decorate(const std::string& imageFile, double width, double height, HintHandOptions options = {});
  // Angle in degrees, y growing downwards.
  void startSlidingHand(double angle, SlidingHandOptions options = {});
  void stopSlidingHand();
  void startPointingHand(PointingHandOptions options = {});
  void stopPointingHand();
  void stopAllHandMotions();
  void clean() override;

  const std::shared_ptr<platform::Image>& hand() const { return hand_; }
  const std::shared_ptr<platform::Image>& pressedHand() const { return pressed_; }

 private:
  void slide(double angle);
  void approach();
  void press();
  void finishPresses();
  void goHome(platform::Image& image);
  double homeX() const { return options_.imgDeltaX; }
  double homeY() const { return options_.imgDeltaY; }

  HintHandOptions options_;
  std::shared_ptr<platform::Image> hand_, pressed_;
  int repeatsLeft_ = 0;
  platform::TimerHandle loopTimer_;
  SlidingHandOptions sliding_;
  platform::TransitionHandle slide_;
  PointingHandOptions pointing_;
  int numPresses_ = 1;
  double pressDuration_ = 500;
  int pressesLeft_ = 0;
  platform::TransitionHandle approach_, press_, pressedFade_;
};

}  // namespace CMN
