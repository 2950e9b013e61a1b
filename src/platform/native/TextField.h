#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/motion/Tweenable.h"
#include "platform/native/NativeObject.h"
#include "platform/services/SystemServices.h"

namespace platform {

class TextField;

struct UserInputEvent {
  std::string phase;  // "began", "ended" or "submitted"
  TextField* target = nullptr;
};

struct NativeFont {
  std::string name{systemFont};
  double size = 14;
};

// A single-line native text field. Transitions can move it (x and y), so that it follows the
// display objects it sits on.
class TextField : public NativeObject, public Tweenable, public std::enable_shared_from_this<TextField> {
 public:
  NativeFont font;
  std::string text;

  void setUserInputListener(std::function<void(const UserInputEvent&)> listener) {
    listener_ = std::move(listener);
  }

  bool tweenGet(TweenProperty property, double& value) const override;
  void tweenSet(TweenProperty property, double value) override;

 private:
  friend class Native;
  // Calls the listener unless the field is removed.
  void dispatch(const std::string& phase);
  std::function<void(const UserInputEvent&)> listener_;
};

}  // namespace platform
