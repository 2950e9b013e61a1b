/*
 * Moves a hand picture around a home point through chains of transitions, where the end of one leg
 * starts the next until the repeats run out. Sliding calls slide() again and again; pointing goes
 * round through approach(), press() and finishPresses(). Both motions share the hand, the repeat
 * count and the loop timer, so starting either one first stops both. decorate() has to load the
 * hand beforehand, because without it the start methods return with nothing moving.
 */
#include "CMN/HintHandDecorator.h"

#include <cmath>
#include <numbers>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Lifetime.h"

namespace CMN {
namespace {

// The default travel of 60 units takes 60 / 0.15 = 400 ms.
constexpr double kSlideSpeed = 0.15;  // units per ms
constexpr double kPressedScale = 0.8;

// With y growing downwards, 90 degrees and a distance of 60 give about {0, 60}, which is below the
// home point.
platform::Point towards(double angleDegrees, double distance) {
  const double a = angleDegrees * std::numbers::pi / 180;
  return {distance * std::cos(a), distance * std::sin(a)};
}

}  // namespace

bool HintHandDecorator::decorate(const std::string& imageFile, double width, double height,
                                 HintHandOptions options) {
  // Stored before anything is placed, because goHome() reads the home point from these options.
  options_ = std::move(options);
  hand_ = platform::newImageRect(imageFile, width, height);
  if (!hand_) {
    KPUtil::logError("HintHandDecorator.decorate() can't load image " + imageFile);
    return false;
  }
  insert(hand_);
  goHome(*hand_);
  // The pressed picture is optional: if it fails to load, decorate() still succeeds, pressed_
  // stays null and finishPresses() goes on without the fade.
  if (options_.hintHandPressedImageFileName) {
    pressed_ = platform::newImageRect(*options_.hintHandPressedImageFileName, width, height);
    if (pressed_) {
      insert(pressed_);
      goHome(*pressed_);
    }
  }
  return true;
}

void HintHandDecorator::goHome(platform::Image& image) {
  image.x = homeX();
  image.y = homeY();
  image.isVisible = false;
}

// --- Sliding -------------------------------------------------------------------------------------

void HintHandDecorator::startSlidingHand(double angle, SlidingHandOptions options) {
  // Has to come before sliding_ is replaced: stopping takes the previous run's completion out of
  // sliding_, and that callback would otherwise be overwritten without having run.
  stopAllHandMotions();
  if (!hand_) return;
  sliding_ = std::move(options);
  repeatsLeft_ = sliding_.numRepeats;
  // The wait counts from the start of the motion, not from the end of its repeats. With three
  // repeats of 400 ms and a wait of 2000, the hand is hidden for about 800 ms before the tick
  // starts it again.
  if (sliding_.loopWaitDuration.value_or(0) > 0) {
    loopTimer_ = platform::timer::performWithDelay(
        *sliding_.loopWaitDuration,
        std::function<void()>(platform::guard(this,
                                              [this, angle] {
                                                // A slide still under way has to end here, or its
                                                // completion would go on counting down the refilled
                                                // repeats while a second chain moves the same hand.
                                                platform::transition::cancel(slide_);
                                                repeatsLeft_ = sliding_.numRepeats;
                                                slide(angle);
                                              })),
        0);
  }
  slide(angle);
}

// Runs one leg and calls itself from that leg's completion. Running out of repeats only hides the
// hand; the caller's onComplete waits for stopSlidingHand().
void HintHandDecorator::slide(double angle) {
  if (repeatsLeft_ <= 0) {
    hand_->isVisible = false;
    return;
  }
  const double d = sliding_.travelDistance;
  // Shaking is centred on home: with travel 60 and angle 0 the first leg runs from x +30 to -30,
  // and the next, at 180 degrees, from -30 back to +30, so it begins where the last one ended.
  // Each leg uses up one repeat. Without shaking, every leg jumps back to home and runs outwards.
  const platform::Point from = sliding_.isShaking ? towards(angle, d / 2) : platform::Point{0, 0};
  const platform::Point to = sliding_.isShaking ? towards(angle + 180, d / 2) : towards(angle, d);
  hand_->x = homeX() + from.x;
  hand_->y = homeY() + from.y;
  hand_->isVisible = true;
  // Taking the time from the length keeps the speed constant whatever the travel distance.
  const double length = std::hypot(to.x - from.x, to.y - from.y);
  slide_ = platform::transition::to(hand_, {.x = homeX() + to.x,
                                            .y = homeY() + to.y,
                                            .time = length / kSlideSpeed,
                                            .transition = sliding_.easingFxn,
                                            .onComplete = platform::guard(this, [this, angle] {
                                              --repeatsLeft_;
                                              slide(sliding_.isShaking ? angle + 180 : angle);
                                            })});
}

void HintHandDecorator::stopSlidingHand() {
  repeatsLeft_ = 0;
  platform::timer::cancel(loopTimer_);
  platform::transition::cancel(slide_);
  if (hand_) goHome(*hand_);
  // The callback is moved out and the member emptied before the call, so a callback that stops or
  // restarts the hand can't run itself a second time. The explicit null is needed because a
  // moved-from std::function has no specified content.
  auto onComplete = std::move(sliding_.onComplete);
  sliding_.onComplete = nullptr;
  if (onComplete) onComplete();
}

// --- Pointing ------------------------------------------------------------------------------------

void HintHandDecorator::startPointingHand(PointingHandOptions options) {
  stopAllHandMotions();
  if (!hand_) return;
  pointing_ = options;
  if (pointing_.numPresses) numPresses_ = *pointing_.numPresses;
  if (pointing_.pressDuration) pressDuration_ = *pointing_.pressDuration;
  repeatsLeft_ = pointing_.numRepeats;
  if (pointing_.loopWaitDuration.value_or(0) > 0) {
    loopTimer_ = platform::timer::performWithDelay(
        *pointing_.loopWaitDuration,
        std::function<void()>(platform::guard(this,
                                              [this] {
                                                repeatsLeft_ = pointing_.numRepeats;
                                                approach();
                                              })),
        0);
  }
  approach();
}

// Home is the spot being pressed: the hand starts away from it by the point delta, by default 10
// across and 60 down, and travels in.
void HintHandDecorator::approach() {
  if (repeatsLeft_ <= 0) return;
  hand_->x = homeX() + pointing_.pointDeltaX;
  hand_->y = homeY() + pointing_.pointDeltaY;
  // The last press of a round leaves the hand shrunk, so the scale is reset before it shows again.
  hand_->xScale = hand_->yScale = 1;
  hand_->isVisible = true;
  pressesLeft_ = numPresses_;
  approach_ = platform::transition::to(hand_, {.x = homeX(),
                                               .y = homeY(),
                                               .time = pointing_.pointTime,
                                               .transition = platform::easing::outQuad,
                                               .onComplete = platform::guard(this, [this] { press(); })});
}

// Shrinks the hand, then grows it back and calls itself while presses remain. The last press stays
// down: two presses of 500 ms run down, up, down, 1500 ms in all, before finishPresses(). A count
// of zero still presses once.
void HintHandDecorator::press() {
  press_ = platform::transition::to(
      hand_,
      {.xScale = kPressedScale,
       .yScale = kPressedScale,
       .time = pressDuration_,
       .onComplete = platform::guard(this, [this] {
         if (pressesLeft_ <= 1) {
           finishPresses();
           return;
         }
         press_ = platform::transition::to(
             hand_,
             {.xScale = 1, .yScale = 1, .time = pressDuration_, .onComplete = platform::guard(this, [this] {
                                                                  --pressesLeft_;
                                                                  press();
                                                                })});
       })});
}

void HintHandDecorator::finishPresses() {
  hand_->isVisible = false;
  // A repeat is used up only here, after the whole round. When none is left, approach() returns at
  // once and the hand stays hidden.
  auto next = platform::guard(this, [this] {
    --repeatsLeft_;
    approach();
  });
  if (!pressed_) {
    next();
    return;
  }
  // Starts at the shrunken scale so that it matches the hand it replaces. The alpha has to be
  // restored because the previous fade left it at 0.
  pressed_->xScale = pressed_->yScale = kPressedScale;
  pressed_->alpha = 1;
  pressed_->isVisible = true;
  pressedFade_ = platform::transition::to(
      pressed_,
      {.alpha = 0, .time = pressDuration_, .transition = platform::easing::inExpo, .onComplete = next});
}

void HintHandDecorator::stopPointingHand() {
  repeatsLeft_ = 0;
  for (const auto handle : {approach_, press_, pressedFade_}) platform::transition::cancel(handle);
  platform::timer::cancel(loopTimer_);
  for (const auto& image : {hand_, pressed_}) {
    if (image) goHome(*image);
  }
}

void HintHandDecorator::stopAllHandMotions() {
  stopSlidingHand();
  stopPointingHand();
}

void HintHandDecorator::clean() {
  // The sliding hand's completion belongs to its stop, and cleaning stops it.
  stopAllHandMotions();
  // Cancelling by picture also covers transitions that callers started on the images they got from
  // hand() or pressedHand().
  if (hand_) platform::transition::cancelTarget(hand_.get());
  if (pressed_) platform::transition::cancelTarget(pressed_.get());
  Group::clean();
}

}  // namespace CMN
