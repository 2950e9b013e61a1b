/*
 * Builds a pressable button from nested display objects and runs its animations. The outer group
 * carries the rotation and the shake, while inner_ holds picture and label and is what a press
 * scales or shifts, so the two effects don't disturb each other. Touches become press states; each
 * state change cancels the running press animation and starts its own, and the release callback
 * waits for the end of the release animation. decorate must come first, since the other methods
 * use the picture and groups it makes.
 */
#include "CMN/ButtonDecorator.h"

#include <array>
#include <cmath>

#include "CMN/ButtonStandIn.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/display/Image.h"
#include "platform/input/Input.h"

namespace CMN {
namespace {

constexpr double kPressedScale = 0.8;
constexpr double kShrinkMs = 50;
// The pressed image always sinks by 2, whatever the shadow's offset.
constexpr double kPressDownShift = 2;
constexpr double kPressDownMs = 25;
constexpr double kPressDownMaskAlpha = 0.5;
constexpr double kShadowAlpha = 0.7;
constexpr double kFontSizeStep = 2;

struct ShakeStep {
  double offset;  // degrees from imgRotation
  double ms;
};
// Offsets are measured from imgRotation, not from the step before: with an imgRotation of 15 the
// button turns to 25, -5, 35, -5, 35 and back to 15. One run takes 400 ms.
constexpr std::array<ShakeStep, 6> kShakeSteps{
    {{10, 50}, {-20, 100}, {20, 50}, {-20, 100}, {20, 50}, {0, 50}}};

std::string gameTextFont() {
  return globals().kGameTextFont.value_or("Chewy");
}

}  // namespace

void ButtonDecorator::decorate(const std::string& imageFile, double width, double height,
                               ButtonOptions options) {
  options_ = std::move(options);
  width_ = width;
  height_ = height;
  if (options_.pressAnimationType != "shrink" && options_.pressAnimationType != "pressDown") {
    KPUtil::logError("ButtonDecorator.decorate() unknown pressAnimationType " + options_.pressAnimationType);
    // From here on the type is one of the two known ones, so animatePress can treat whatever isn't
    // "shrink" as "pressDown".
    options_.pressAnimationType = "shrink";
  }
  inner_ = platform::newGroup();
  insert(inner_);
  if (options_.imgRotation != 0) rotation = options_.imgRotation;
  makePicture(imageFile);
  if (options_.text) makeLabel(*options_.text);
  // The copies come after makePicture, because they are made from the file of image_.
  if (options_.pressAnimationType == "pressDown") makePressDownCopies();
  if (options_.enableTouch && !options_.disableTouch) enableTouchHandling(true);
  if (options_.animate == "rotationshake") startShake();
}

// Without its picture the button still works, so it must still be seen.
void ButtonDecorator::makePicture(const std::string& file) {
  image_ = platform::newImageRect(file, options_.baseDirectory, width_, height_);
  if (!image_) {
    reportMissingButtonPicture(file, options_.baseDirectory);
    auto standIn = makeButtonStandIn(width_, height_, options_.symbol);
    image_ = standIn.disc;
    standInSymbol_ = standIn.symbol;
  }
  inner_->insert(image_);
  if (standInSymbol_) inner_->insert(standInSymbol_);
}

void ButtonDecorator::setPictureAlpha(double alpha) {
  image_->alpha = alpha;
  if (standInSymbol_) standInSymbol_->alpha = alpha;
}

void ButtonDecorator::makeLabel(const std::string& text) {
  label_ = platform::newEmbossedText({.text = text,
                                      .font = options_.font.value_or(gameTextFont()),
                                      .fontSize = options_.fontSize,
                                      .width = width_ - 2 * options_.textMargin,
                                      .align = "center"});
  const platform::Color& c = options_.textColor;
  label_->setFillColor(c.r, c.g, c.b, c.a);
  inner_->insert(label_);
  fitLabel();
}

void ButtonDecorator::fitLabel() {
  if (!options_.autoSizeText) return;
  const double room = height_ - 2 * options_.textMargin;
  // A label that cannot fit at any size stops at the smallest step instead of vanishing.
  while (label_->height() > room && label_->size() > kFontSizeStep) {
    // With a height of 40 and a margin of 5 the room is 30; a label of size 12 then tries 10, 8
    // and so on until it fits.
    label_->setSize(label_->size() - kFontSizeStep);
  }
}

void ButtonDecorator::makePressDownCopies() {
  const auto* picture = dynamic_cast<const platform::Image*>(image_.get());
  // If image_ is not an Image there is no file to copy, so the button has neither shadow nor mask
  // and a press only shifts inner_.
  if (!picture) return;
  shadow_ = platform::make<platform::Image>(picture->file(), width_, height_);
  shadow_->setFillColor(0, 0, 0, kShadowAlpha);
  shadow_->x = shadow_->y = options_.shadowOffset;
  // Index 0 puts the shadow behind inner_, while the mask is added last, over it. The shadow lies
  // outside inner_ and so stays put when the picture sinks.
  insert(0, shadow_);
  mask_ = platform::make<platform::Image>(picture->file(), width_, height_);
  mask_->setFillColor(0, 0, 0);
  // The mask is invisible until a press fades it in.
  mask_->alpha = 0;
  insert(mask_);
}

void ButtonDecorator::press(std::string_view state) {
  // A repeated state does nothing. As the state starts as "release", a release without a press
  // before it calls nothing.
  if (state == pressState_) return;
  // Cancelling a running release also drops its completion, so a quick new press loses the earlier
  // onRelease.
  cancelPressAnimations();
  if (state == "press") {
    pressState_ = state;
    animatePress(true);
  } else if (state == "release" || state == "cancel") {
    pressState_ = state;
    animatePress(false);
  }
}

void ButtonDecorator::animatePress(bool down) {
  std::function<void()> whenUp;
  if (!down) whenUp = platform::guard(this, [this] { finishRelease(); });
  if (options_.pressAnimationType == "shrink") {
    const double scale = down ? kPressedScale : 1;
    pressAnimations_.push_back(platform::transition::to(
        inner_, {.xScale = scale, .yScale = scale, .time = kShrinkMs, .onComplete = whenUp}));
    return;
  }
  const double shift = down ? kPressDownShift : 0;
  if (mask_) {
    // The mask is not part of inner_, so it needs the same shift to stay on the picture.
    pressAnimations_.push_back(platform::transition::to(
        mask_, {.x = shift, .y = shift, .alpha = down ? kPressDownMaskAlpha : 0, .time = kPressDownMs}));
  }
  // Only this transition carries whenUp, so a release finishes once although two objects move.
  pressAnimations_.push_back(
      platform::transition::to(inner_, {.x = shift, .y = shift, .time = kPressDownMs, .onComplete = whenUp}));
}

void ButtonDecorator::cancelPressAnimations() {
  for (const auto handle : pressAnimations_) platform::transition::cancel(handle);
  pressAnimations_.clear();
}

void ButtonDecorator::finishRelease() {
  pressAnimations_.clear();
  // A cancelled press plays the same way back up but must not call onRelease.
  if (pressState_ != "release") return;
  // A copy: the callback may clean and drop this button.
  if (auto onRelease = options_.onRelease) onRelease();
}

void ButtonDecorator::enableTouchHandling(bool enable, TouchHandlingOptions options) {
  if (enable) {
    // Enabling twice keeps the one listener, so a touch isn't handled twice.
    if (!touchListener_)
      touchListener_ = addTouchListener([this](platform::TouchEvent& e) { return onTouch(e); });
    // This undoes an earlier switch-off with `hide`.
    setPictureAlpha(1);
    return;
  }
  removeTouchListener(touchListener_);
  touchListener_ = 0;
  if (options.hide) setPictureAlpha(0);
}

bool ButtonDecorator::onTouch(platform::TouchEvent& event) {
  auto& input = platform::Runtime::current().input();
  switch (event.phase) {
    case platform::TouchPhase::began:
      // Focus is taken for this touch id and given back when the same touch ends or is cancelled.
      input.setFocus(shared_from_this(), event.id);
      press("press");
      break;
    case platform::TouchPhase::moved:
      break;
    case platform::TouchPhase::ended:
    case platform::TouchPhase::cancelled:
      input.releaseFocus(this, event.id);
      // Only a finger lifted over the picture releases; one lifted outside it, or a cancelled
      // touch, cancels the press.
      press(event.phase == platform::TouchPhase::ended && insideImage(event.x, event.y) ? "release"
                                                                                        : "cancel");
      break;
  }
  return true;
}

bool ButtonDecorator::insideImage(double contentX, double contentY) const {
  const platform::Point p = image_->contentToLocal(contentX, contentY);
  // Local coordinates have the picture's centre as origin, so a width of 100 accepts x from -50 to
  // 50, edges included.
  return std::abs(p.x) <= width_ / 2 && std::abs(p.y) <= height_ / 2;
}

void ButtonDecorator::changeText(const std::string& text) {
  if (!label_) {
    makeLabel(text);
    return;
  }
  label_->setText(text);
  fitLabel();
}

void ButtonDecorator::startShake(std::optional<double> periodMs) {
  if (periodMs) options_.animateDelay = *periodMs;
  // The old timer is cancelled first, so a second call changes the period instead of adding
  // another shake. The first shake comes one period after the start.
  platform::timer::cancel(shakeTimer_);
  shakeTimer_ = platform::timer::performWithDelay(
      options_.animateDelay, std::function<void()>(platform::guard(this, [this] { shakeOnce(); })), 0);
}

void ButtonDecorator::stopShake() {
  platform::timer::cancel(shakeTimer_);
  shakeTimer_ = {};
  // A step starts the next one only on completion, so cancelling the running steps ends every run.
  for (const auto& [run, step] : shakeRuns_) platform::transition::cancel(step);
  shakeRuns_.clear();
}

void ButtonDecorator::shakeOnce() {
  // Each run gets a new number, so overlapping runs don't overwrite each other's handle.
  runShakeStep(nextShakeRun_++, 0);
}

void ButtonDecorator::runShakeStep(int run, std::size_t step) {
  if (step == kShakeSteps.size()) {
    shakeRuns_.erase(run);
    return;
  }
  const ShakeStep& s = kShakeSteps[step];
  // The new handle replaces that of the step just finished, so stopShake finds the running one.
  shakeRuns_[run] = platform::transition::to(
      shared_from_this(),
      {.rotation = options_.imgRotation + s.offset,
       .time = s.ms,
       .onComplete = platform::guard(this, [this, run, step] { runShakeStep(run, step + 1); })});
}

void ButtonDecorator::clean() {
  KPUtil::logDebug("ButtonDecorator.clean()");
  // Timer, transitions and touch listener are stopped before the group is cleaned, because they
  // work on its objects.
  stopShake();
  cancelPressAnimations();
  enableTouchHandling(false);
  Group::clean();
}

}  // namespace CMN
