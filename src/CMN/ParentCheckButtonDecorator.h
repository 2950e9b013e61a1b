#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CMN/ParentCheckChallenge.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Transition.h"

namespace CMN {

// A gated button that shows it is held: the gate calls tint(true) while it is pressed and
// tint(false) once it is released.
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual void tint(bool pressed) = 0;
};

// The usual face of a gated button: a group whose background picture turns grey while it is held.
class DarkeningFace : public platform::Group, public Tintable {
 public:
  void tint(bool pressed) override;

 protected:
  // Inserts the background (none when its picture could not be made) below what comes after it.
  void setBackground(std::shared_ptr<platform::Image> background);

 private:
  std::shared_ptr<platform::Image> background_;
};

struct CheckMsgOffset {
  double deltaX = 0, deltaY = 0;
};

struct ParentCheckOptions {
  std::optional<int> parentCheckChoice;    // 1 hold, 2 tap, anything else swipe; default drawn from 1 to 3
  std::string swipeDirection = "down";     // or "up"; the message sits below (down) or above (up)
  std::string checkMsgLocation = "right";  // any other value puts the message on the left
  std::optional<CheckMsgOffset> checkMsgRelativeToTouch;  // place the message at each touch instead
  bool byPassParentCheck = false;                         // a plain tap passes
  std::function<void(const platform::TouchEvent&)> parentCheckTouchCallbackFxn;
};

// A button that only an adult is expected to operate: a touch shows a short challenge beside it
// (hold it, tap it three times or swipe on it), and the action runs only once the challenge is
// met. The decorated group is the button's container.
class ParentCheckButtonDecorator : public platform::Group {
 public:
  // The button goes into this group; a button that is a group is cleaned with the gate.
  void decorate(std::shared_ptr<platform::DisplayObject> button, std::function<void()> onPassed,
                ParentCheckOptions options = {});
  ParentCheckKind kind() const { return kind_; }
  // The challenge message while there is one.
  const std::shared_ptr<ParentCheckChallenge>& challenge() const { return challenge_; }
  void clean() override;

 private:
  bool onTouch(platform::TouchEvent& event);
  void touchBegan(const platform::TouchEvent& event);
  void touchEnded(const platform::TouchEvent& event);
  void makeChallenge();
  void placeAtTouch(const platform::TouchEvent& event);
  void pass();
  void tint(bool pressed);

  std::shared_ptr<platform::DisplayObject> button_;
  std::function<void()> onPassed_;
  ParentCheckOptions options_;
  ParentCheckKind kind_ = ParentCheckKind::swipe;
  std::shared_ptr<ParentCheckChallenge> challenge_;
  int touchListener_ = 0;
  std::optional<int> heldTouch_;
  platform::TransitionHandle releaseScale_;
};

}  // namespace CMN
