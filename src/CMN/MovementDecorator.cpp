/*
 * Moves a display object frame by frame. decorate() registers the frame listener, and onFrame()
 * then runs the step of at most one movement, chosen by which optional state is filled. The calls
 * that start a movement fill such a state, and nothing is stepped until decorate() has run.
 * Explosion and throw-away share stepFling(), which works in amounts per frame, while the hovers
 * scale their velocities with the elapsed time. clean() empties all the states and may be called
 * from within a step, which must then return without touching its state again.
 */
#include "CMN/MovementDecorator.h"

#include <algorithm>
#include <cmath>

#include "CMN/KPUtil/Device.h"
#include "CMN/KPUtil/Numbers.h"
#include "CMN/ScreenEdges.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace CMN {
namespace {

using platform::randomInt;

// A random whole step reduced modulo 2 keeping its sign: -1, 0 or 1 for -2..2.
double jitter(int lo, int hi) {
  // fmod keeps the sign of its first argument. As 2 and -2 also become 0, three of the five values
  // in -2..2 give no movement.
  return std::fmod(randomInt(lo, hi), 2.0);
}

double randomScaleStep() {
  return randomInt(0, 5) * -0.01;
}

double randomGravity() {
  return randomInt(1, 4) * 0.01 + 0.08;
}

// Splits a scale step between x and y at random.
std::pair<double, double> splitScaleStep(double step) {
  // The two parts add up to the step: for -0.05 and a draw of 3, x gets -0.015 and y gets -0.035.
  const double xStep = randomInt(0, 10) * 0.1 * step;
  return {xStep, step - xStep};
}

// The scale may pass through zero and turns back at either limit. With maxScale 1, a scale of
// -0.98 and a step of -0.05 reach -1.03, so the scale becomes -1 and the step 0.05.
void bounceScale(double& scale, double& step, double maxScale) {
  scale += step;
  if (std::abs(scale) > maxScale) {
    scale = scale > 0 ? maxScale : -maxScale;
    step = -step;
  }
}

// An unset limit leaves its side open. If the limits cross, hi wins because it is applied last.
double clampTo(double value, const std::optional<double>& lo, const std::optional<double>& hi) {
  if (lo) value = std::max(value, *lo);
  if (hi) value = std::min(value, *hi);
  return value;
}

}  // namespace

void MovementDecorator::decorate() {
  auto& rt = platform::Runtime::current();
  // Makes the first frame's dt count from this call.
  previousFrame_ = rt.now();
  frameListener_ = rt.addEnterFrameListener(
      platform::guard(this, [this](const platform::EnterFrameEvent& e) { onFrame(e.time); }));
}

void MovementDecorator::onFrame(double now) {
  const double dt = now - previousFrame_;
  // The first filled state wins and the others wait unchanged. A hover interrupted by an explosion
  // goes on afterwards if onDisappear is set and does not clean the object.
  if (explosion_) {
    stepExplosion(now);
  } else if (hover_) {
    stepHover(dt);
  } else if (hoverFromLeft_) {
    stepHoverFromLeft(dt);
  } else if (hoverFrom_) {
    stepHoverFrom(dt);
  } else if (throwAway_) {
    stepThrowAway();
  } else if (vibration_) {
    stepVibration();
  }
  // A step may have cleaned the object; previousFrame_ is then of no further use.
  previousFrame_ = now;
}

void MovementDecorator::stepFling(Fling& f, double maxScale) {
  // The position moves before gravity changes dy: with dy -5 and gravity 0.1, y moves by -5 in
  // this frame and by -4.9 in the next. Positive values point down the screen.
  x += f.dx;
  y += f.dy;
  f.dy += f.gravity;
  if (f.spin != 0) rotation += f.spin;
  bounceScale(xScale, f.xScaleStep, maxScale);
  bounceScale(yScale, f.yScaleStep, maxScale);
}

// --- Explosion -----------------------------------------------------------------------------------

void MovementDecorator::explode(ExplodeOptions options) {
  // Otherwise the timer of an earlier delayed call would start the new pending explosion too soon.
  platform::timer::cancel(explosionDelay_);
  const auto [xStep, yStep] = splitScaleStep(randomScaleStep());
  Fling fling{.dx = options.initDX.value_or(randomInt(-5, 5)),
              .dy = options.initDY.value_or(randomInt(-5, 1)),
              .gravity = randomGravity(),
              .spin = static_cast<double>(randomInt(-2, 2)),
              .xScaleStep = xStep,
              .yScaleStep = yStep};
  // Read now, because the next statement moves options away.
  const double delay = options.delay;
  // The start time is that of the call, so cleanUpTimeDelay includes the delay: with a delay of
  // 500 and a clean-up time of 2000, the flight lasts about 1500 ms.
  pendingExplosion_ = Explosion{fling, std::move(options), platform::Runtime::current().now()};
  if (delay <= 0) {
    startExplosion();
    return;
  }
  // Until the timer fires explosion_ is left alone, so a movement already running goes on.
  explosionDelay_ = platform::timer::performWithDelay(
      delay, std::function<void()>(platform::guard(this, [this] { startExplosion(); })));
}

void MovementDecorator::startExplosion() {
  explosion_ = std::move(pendingExplosion_);
  // A moved-from optional still counts as filled, so it has to be emptied explicitly.
  pendingExplosion_.reset();
  if (explosion_ && explosion_->options.sound) explosionSound_.play(explosion_->options.sound);
}

void MovementDecorator::stepExplosion(double now) {
  const ScreenEdges screen = screenEdges();
  const ExplodeOptions& o = explosion_->options;
  bool gone;
  // A clean-up time replaces the edge tests altogether. Without one, the top edge is not tested,
  // since gravity, 0.09 to 0.12 per frame, brings the object down again.
  if (o.cleanUpTimeDelay) {
    gone = now - explosion_->startTime >= *o.cleanUpTimeDelay;
  } else if (o.hasNoSideBoundaries) {
    gone = y > screen.bottom + 300;
  } else {
    gone = y > screen.bottom + 150 || x < screen.left - 150 || x > screen.right + 150;
  }
  if (gone) {
    vanish();
    return;
  }
  stepFling(explosion_->fling, o.maxScale);
}

void MovementDecorator::vanish() {
  // Copied out because reset() destroys the explosion that holds it. The reset comes before the
  // call, so that an explosion started by the callback is not wiped. With a callback set, cleaning
  // is left to it.
  auto onDisappear = explosion_->options.onDisappear;
  if (!onDisappear) {
    clean();
    return;
  }
  explosion_.reset();
  onDisappear();
}

// --- Throw-away ----------------------------------------------------------------------------------

void MovementDecorator::throwAway(ThrowAwayOptions options) {
  // The sign is drawn apart from the size, so a random spin is 3 to 9 in either direction and
  // never close to standing still.
  const double sign = randomInt(0, 1) == 0 ? -1 : 1;
  const double spin = options.dRotation.value_or(randomInt(3, 9) * sign);
  const double scaleStep = options.dScale.value_or(randomScaleStep());
  const double gravity = options.dGravity.value_or(randomGravity());
  auto [xStep, yStep] = splitScaleStep(scaleStep);
  if (options.deactivateScale) xStep = yStep = 0;
  Fling fling{.dx = options.initDX.value_or(randomInt(-5, 5)),
              .dy = options.initDY.value_or(randomInt(-5, 1)),
              .gravity = gravity,
              .spin = spin,
              .xScaleStep = xStep,
              .yScaleStep = yStep};
  const double maxScale = options.initMaxScale;
  // A positive change counts as 0, so the scale limit can shrink or stay but not grow. The end
  // scale is kept at 0.01 or more.
  const double dMaxScale = options.dMaxScale <= 0 ? options.dMaxScale : 0;
  const double dEndScale = std::max(options.dEndScale, 0.01);
  throwAway_ = ThrowAway{fling, std::move(options), maxScale, dMaxScale, dEndScale};
}

void MovementDecorator::stepThrowAway() {
  const ScreenEdges screen = screenEdges();
  ThrowAway& t = *throwAway_;
  // A negative xScale is also below dEndScale, so the flight ends where an explosion would go on
  // through zero.
  const bool gone = x < -100 || x > screen.width + 100 || y < -100 || y > screen.height + 100 ||
                    KPUtil::round(xScale, 2) <= t.dEndScale;
  if (gone) {
    // A copy: the callback may clean the object.
    if (auto callback = t.options.callback) callback();
    // The callback may have emptied throwAway_, so t must not be used after it.
    return;
  }
  stepFling(t.fling, t.maxScale);
  // The lower limit takes effect in the next stepFling(), which cuts the scale to it: from 1 with
  // a change of -0.02, the next limit is 0.98. The limit stops at dEndScale.
  t.maxScale = std::max(t.dEndScale, t.maxScale + t.dMaxScale);
}

// --- Hovering ------------------------------------------------------------------------------------

void MovementDecorator::hover(HoverOptions options) {
  hover_ = options;
}

void MovementDecorator::stepHover(double dt) {
  const HoverOptions& o = *hover_;
  if (!o.dontCleanWhenNotViewable) {
    const ScreenEdges screen = screenEdges();
    // Only the side the object is heading for is tested, so it may start far outside on the
    // opposite side and fly in. An axis with velocity 0 is not tested.
    const bool gone = (o.xVel > 0 && x > screen.width + 50) || (o.xVel < 0 && x < screen.left - 50) ||
                      (o.yVel > 0 && y > screen.height + 50) || (o.yVel < 0 && y < screen.top - 50);
    if (gone) {
      // This empties hover_ and leaves o dangling, hence the return.
      clean();
      return;
    }
  }
  // Working in tenths allows fractional jitter: 1.5 becomes 15 and draws from -1.5 to 1.5 in steps
  // of 0.1. The fmod keeps the jitter below 2 in size, so a draw of 2.5 moves by 0.5.
  const int tenths = static_cast<int>(std::lround(o.perturbation * 10));
  x += std::fmod(randomInt(-tenths, tenths) * 0.1, 2.0) + o.xVel * dt;
  y += std::fmod(randomInt(-tenths, tenths) * 0.1, 2.0) + o.yVel * dt;
  x = clampTo(x, o.minX, o.maxX);
  y = clampTo(y, o.minY, o.maxY);
}

void MovementDecorator::hoverFromLeft(double speed, double minY, double maxY) {
  hoverFromLeft_ = HoverFromLeft{speed, minY, maxY};
}

void MovementDecorator::stepHoverFromLeft(double dt) {
  const ScreenEdges screen = screenEdges();
  const HoverFromLeft& h = *hoverFromLeft_;
  if (x > screen.right + 50 || y < screen.top - 50) {
    clean();
    return;
  }
  x += jitter(-2, 2) + h.speed * dt;
  // std::clamp requires minY not to exceed maxY.
  y = std::clamp(y + jitter(-2, 2), h.minY, h.maxY);
}

void MovementDecorator::hoverFrom(double startX, double startY, double xVel, double yVel, double minX,
                                  double minY, double maxX, double maxY) {
  x = startX;
  y = startY;
  hoverFrom_ = HoverFrom{xVel, yVel, minX, minY, maxX, maxY};
}

void MovementDecorator::stepHoverFrom(double dt) {
  HoverFrom& h = *hoverFrom_;
  // Velocities are per second here, but per millisecond in stepHover() and stepHoverFromLeft(). At
  // 50 and a dt of 20 ms, the object moves by 1.
  const double seconds = dt / 1000;
  // The drift changes on about one frame in five and is kept in between, so the object wanders
  // instead of shaking.
  if (randomInt(1, 5) == 1) {
    h.driftX = std::clamp(h.driftX + jitter(-2, 2), -3.0, 3.0);
    h.driftY = std::clamp(h.driftY + jitter(-2, 2), -3.0, 3.0);
  }
  x += h.driftX + h.xVel * seconds;
  y += h.driftY + h.yVel * seconds;
  // At a wall the drift turns back with the velocity, so the object does not stick to it.
  if (x < h.minX || x > h.maxX) {
    // Exactly on the wall x no longer counts as outside, so standing there does not turn the
    // velocity again.
    x = std::clamp(x, h.minX, h.maxX);
    h.xVel = -h.xVel;
    h.driftX = -h.driftX;
  }
  if (y < h.minY || y > h.maxY) {
    y = std::clamp(y, h.minY, h.maxY);
    h.yVel = -h.yVel;
    h.driftY = -h.driftY;
  }
}

// --- Vibration -----------------------------------------------------------------------------------

void MovementDecorator::vibrate(VibrateOptions options) {
  const auto duration = options.vibrateDuration;
  // The position at this moment becomes the rest point that maxDeltaX and maxDeltaY are measured
  // from. A call during a vibration takes the shaken position.
  vibration_ = Vibration{options, x, y};
  if (!duration) return;
  platform::timer::cancel(vibrationStop_);
  vibrationStop_ = platform::timer::performWithDelay(
      *duration, std::function<void()>(platform::guard(this, [this] { stopVibrate(); })));
}

void MovementDecorator::stepVibration() {
  const Vibration& v = *vibration_;
  // The fraction is cut off: 2.9 shakes by up to 2, and anything below 1 by nothing.
  const int d = static_cast<int>(v.options.maxDelta);
  // Steps add to the current position, not to the rest point, so without a maxDeltaX the object
  // can wander away.
  x += randomInt(-d, d);
  y += randomInt(-d, d) + v.options.driftY;
  if (v.options.maxDeltaX) x = std::clamp(x, v.restX - *v.options.maxDeltaX, v.restX + *v.options.maxDeltaX);
  if (v.options.maxDeltaY) y = std::clamp(y, v.restY - *v.options.maxDeltaY, v.restY + *v.options.maxDeltaY);
  if (v.options.vibrateDeviceOn) KPUtil::vibrateDevice();
}

void MovementDecorator::stopVibrate() {
  platform::timer::cancel(vibrationStop_);
  // The object stays where the last step left it; it is not put back at the rest point.
  vibration_.reset();
}

// --- Cleaning ------------------------------------------------------------------------------------

void MovementDecorator::clean() {
  // The handle is set to 0 after the removal, so a second clean() skips it.
  if (frameListener_) platform::Runtime::current().removeEnterFrameListener(frameListener_);
  frameListener_ = 0;
  platform::timer::cancel(explosionDelay_);
  platform::timer::cancel(vibrationStop_);
  platform::transition::cancelTarget(this);
  explosionSound_.stop();
  explosion_.reset();
  pendingExplosion_.reset();
  throwAway_.reset();
  hover_.reset();
  hoverFromLeft_.reset();
  hoverFrom_.reset();
  vibration_.reset();
  Group::clean();
}

}  // namespace CMN
