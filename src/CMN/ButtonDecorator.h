#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/system/FileSystem.h"

namespace CMN {

struct ButtonOptions {
  double imgRotation = 0;  // degrees; the shake swings about it
  std::function<void()> onRelease;
  std::string animate;      // "rotationshake" starts the shake at once
  double animateDelay = 0;  // shake period, milliseconds
  platform::Directory baseDirectory = platform::Directory::resource;
  bool enableTouch = false;
  bool disableTouch = false;                  // wins over enableTouch
  std::string pressAnimationType = "shrink";  // or "pressDown"
  double shadowOffset = 2;
  std::optional<std::string> text;
  std::optional<std::string> font;  // default: kGameTextFont
  double fontSize = 12;
  platform::Color textColor{0, 0, 0, 1};
  bool autoSizeText = false;
  double textMargin = 5;
  // Drawn on the plain round button that stands in when the picture cannot be loaded ("▶" for a
  // forward button).
  std::string symbol;
};

struct TouchHandlingOptions {
  bool hide = false;  // when switching touch off, also make the image invisible
};

// A pressable picture with an optional embossed label, a press effect, an optional periodic shake
// and a release callback. Its position is the centre of the picture.
class ButtonDecorator : public platform::Group {
 public:
  void decorate(const std::string& imageFile, double width, double height, ButtonOptions options = {});

  // "press", "release" or "cancel". Entering "release" calls onRelease once the button looks
  // released again; a new press before then loses the call.
  void press(std::string_view state);
  const std::string& getPressState() const { return pressState_; }
  void enableTouchHandling(bool enable, TouchHandlingOptions options = {});
  // Shrinks the label again when autoSizeText is set; it never grows back.
  void changeText(const std::string& text);
  // A given period replaces animateDelay.
  void startShake(std::optional<double> periodMs = std::nullopt);
  // The button keeps whatever rotation it has at that moment.
  void stopShake();
  void clean() override;

  const std::shared_ptr<platform::PaintedObject>& image() const { return image_; }
  const std::shared_ptr<platform::EmbossedText>& label() const { return label_; }

 private:
  void makePicture(const std::string& file);
  void setPictureAlpha(double alpha);
  void makeLabel(const std::string& text);
  void fitLabel();
  void makePressDownCopies();
  void animatePress(bool down);
  void cancelPressAnimations();
  void finishRelease();
  bool onTouch(platform::TouchEvent& event);
  bool insideImage(double contentX, double contentY) const;
  void shakeOnce();
  void runShakeStep(int run, std::size_t step);

  ButtonOptions options_;
  double width_ = 0, height_ = 0;
  std::shared_ptr<platform::Group> inner_;
  std::shared_ptr<platform::PaintedObject> image_;
  std::shared_ptr<platform::Text> standInSymbol_;
  std::shared_ptr<platform::EmbossedText> label_;
  std::shared_ptr<platform::PaintedObject> shadow_, mask_;
  std::string pressState_ = "release";
  std::vector<platform::TransitionHandle> pressAnimations_;
  int touchListener_ = 0;
  platform::TimerHandle shakeTimer_;
  // Shake runs overlap when the period is shorter than one run; each holds its running step.
  std::map<int, platform::TransitionHandle> shakeRuns_;
  int nextShakeRun_ = 0;
};

}  // namespace CMN
