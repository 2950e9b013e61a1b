// The transition-based motions of MovementDecorator: float, bounce, sway and blink.
#include <cmath>

#include "CMN/MovementDecorator.h"
#include "platform/core/Lifetime.h"

namespace CMN {
namespace {

// Length of one fade in ms, so a full blink, out and back, takes 800 ms.
constexpr double kBlinkMs = 400;

}  // namespace

// Works out both end points once and keeps them, since every later leg reads them again. With
// centre (100, 50), radius 10, angle 0 and timeMs 500, A is (110, 50) and B is (90, 50): the first
// leg covers 10 units in 500 ms, the later ones 20 units in 1000 ms, so the average speed stays
// the same.
void MovementDecorator::floatAround(double centreX, double centreY, double radius, double angle,
                                    double timeMs) {
  stopFloat();
  floatAx_ = centreX + radius * std::cos(angle);
  floatAy_ = centreY + radius * std::sin(angle);
  floatBx_ = centreX - radius * std::cos(angle);
  floatBy_ = centreY - radius * std::sin(angle);
  floatTime_ = timeMs;
  // The object is put on the centre first; from anywhere else the first leg would have another
  // length and so another speed.
  x = centreX;
  y = centreY;
  floatTo(floatAx_, floatAy_, timeMs, true);
}

// From the centre the first leg is half a swing; every later leg crosses the whole line.
void MovementDecorator::floatTo(double toX, double toY, double timeMs, bool towardsA) {
  float_ = platform::transition::to(
      shared_from_this(),
      {.x = toX, .y = toY, .time = timeMs, .onComplete = platform::guard(this, [this, towardsA] {
                                             const double legMs = 2 * floatTime_;
                                             if (towardsA) {
                                               floatTo(floatBx_, floatBy_, legMs, false);
                                             } else {
                                               floatTo(floatAx_, floatAy_, legMs, true);
                                             }
                                           })});
}

void MovementDecorator::stopFloat() {
  platform::transition::cancel(float_);
  float_ = {};
}

// stopBounce() comes first so that scales of 1 and a cleared stop request are the starting state;
// a stopAfterBounce() made while nothing bounced therefore can't end the new bounce.
void MovementDecorator::bounce(BounceOptions options) {
  stopBounce();
  bounceOptions_ = std::move(options);
  squashes_ = 0;
  bounceStep();
}

void MovementDecorator::bounceStep() {
  // Looked at between stretches, so a requested stop lets the current squash and stretch finish.
  // This way out does not call onBounceComplete.
  if (stopBounceRequested_) {
    stopBounce();
    return;
  }
  const BounceOptions& o = bounceOptions_;
  // The count is compared before a new squash: with loop 2, two squash and stretch pairs run and
  // the third call ends the bounce. A loop of 0 or below never matches and runs until stopped.
  if (o.loop > 0 && squashes_ == o.loop) {
    stopBounce();
    // The callback is copied because it may call bounce(), which replaces bounceOptions_ while the
    // callback is still running.
    if (auto done = o.onBounceComplete) done();
    return;
  }
  ++squashes_;
  squash_ = platform::transition::to(shared_from_this(),
                                     {.xScale = o.minXScale,
                                      .yScale = o.minYScale,
                                      .time = o.beat,
                                      .onComplete = platform::guard(this, [this] {
                                        const BounceOptions& b = bounceOptions_;
                                        stretch_ = platform::transition::to(
                                            shared_from_this(),
                                            {.xScale = b.maxXScale,
                                             .yScale = b.maxYScale,
                                             .time = b.beat,
                                             .onComplete = platform::guard(this, [this] { bounceStep(); })});
                                      })});
}

// Cancels both handles because either half may be under way, and puts the scales back to 1
// whatever range the options gave.
void MovementDecorator::stopBounce() {
  platform::transition::cancel(squash_);
  platform::transition::cancel(stretch_);
  squash_ = stretch_ = {};
  xScale = yScale = 1;
  stopBounceRequested_ = false;
}

void MovementDecorator::sway(SwayOptions options) {
  stopSway();
  swayOptions_ = options;
  swayTo(false);
}

// Each leg starts the opposite one on completion, so the swing runs until stopSway(), which leaves
// the rotation where it is. The first leg goes from the current rotation to minAngle.
void MovementDecorator::swayTo(bool toMax) {
  sway_ = platform::transition::to(shared_from_this(),
                                   {.rotation = toMax ? swayOptions_.maxAngle : swayOptions_.minAngle,
                                    .time = swayOptions_.swayDuration,
                                    .transition = platform::easing::inOutQuad,
                                    .onComplete = platform::guard(this, [this, toMax] { swayTo(!toMax); })});
}

void MovementDecorator::stopSway() {
  platform::transition::cancel(sway_);
  sway_ = {};
}

void MovementDecorator::startBlink() {
  if (blinking_) return;
  blinking_ = true;
  blinkTo(0);
}

void MovementDecorator::blinkTo(double alphaValue) {
  // Each direction has its own handle, and stopBlink() cancels both because either fade may be
  // running.
  auto& handle = alphaValue == 0 ? blinkOut_ : blinkIn_;
  handle = platform::transition::to(
      shared_from_this(),
      {.alpha = alphaValue,
       .time = kBlinkMs,
       .transition = platform::easing::inOutQuad,
       .onComplete = platform::guard(this, [this, alphaValue] { blinkTo(1 - alphaValue); })});
}

// Ends the endless chain with one last fade that has no completion handler. When no blink is
// running it returns early, leaving alpha alone whatever isSetToOff says.
void MovementDecorator::stopBlink(StopBlinkOptions options) {
  if (!blinking_) return;
  blinking_ = false;
  platform::transition::cancel(blinkIn_);
  platform::transition::cancel(blinkOut_);
  blinkIn_ = {};
  blinkOut_ = platform::transition::to(shared_from_this(),
                                       {.alpha = options.isSetToOff ? 0.0 : 1.0, .time = kBlinkMs});
}

}  // namespace CMN
