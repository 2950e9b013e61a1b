#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"

namespace CMN {

// The challenge kinds a parental gate can set.
enum class ParentCheckKind { hold = 1, tap = 2, swipe = 3, bypass };

// Any number other than 1 and 2 is a swipe.
ParentCheckKind parentCheckKindOf(int choice);

// What a challenge needs from its gate: the button it works on, the swipe direction and the way to
// pass the gate.
struct ChallengeSetting {
  std::shared_ptr<platform::DisplayObject> button;
  bool swipeUp = false;
  std::function<void()> pass;
};

// The message beside a gated button and the rules of its challenge. Every touch of the button is
// handed to it; it passes the gate through the setting's `pass`.
class ParentCheckChallenge : public platform::Group {
 public:
  virtual void btnTapped(const platform::TouchEvent& event) = 0;
  virtual void show();
  virtual void hide();
  bool isParentCheckPassed() const { return passed_; }
  void clean() override;

 protected:
  void setup(ChallengeSetting setting);
  // The background picture with the localised text on it; still invisible.
  void makeFace(const std::string& text, const std::string& font, double size);
  void fadeIn();
  void fadeOut(double delayMs);
  void pressButton(bool down);
  void passGate();

  ChallengeSetting setting_;
  bool passed_ = false;
  platform::TransitionHandle fade_, buttonScale_;
};

// A new challenge of that kind, with its message made and placed at (0, 0).
std::shared_ptr<ParentCheckChallenge> newParentCheckChallenge(ParentCheckKind kind, ChallengeSetting setting);

}  // namespace CMN
