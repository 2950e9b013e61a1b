#pragma once
#include <functional>
#include <optional>

#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "platform/display/Group.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"

namespace CMN {

struct ExplodeOptions {
  std::optional<double> initDX, initDY;  // default: random -5..5 and -5..1 per frame
  double delay = 0;                      // ms before the fling and its sound start
  platform::SoundHandle sound;           // the caller's; played once at the start
  double maxScale = 1;
  std::optional<double> cleanUpTimeDelay;  // ms after the call at which the object vanishes
  bool hasNoSideBoundaries = false;
  std::function<void()> onDisappear;  // without it, vanishing cleans the object
};

struct ThrowAwayOptions {
  std::optional<double> initDX, initDY;
  double initMaxScale = 1;
  double dMaxScale = 0;  // only a shrinking (0 or negative) step is used
  double dEndScale = 0.01;
  std::optional<double> dRotation, dScale, dGravity;  // default: random
  bool deactivateScale = false;
  std::function<void()> callback;  // on every frame once the object is gone or shrunk away
};

struct HoverOptions {
  double xVel = 0, yVel = 0;  // units per ms
  std::optional<double> minX, maxX, minY, maxY;
  double perturbation = 2;
  bool dontCleanWhenNotViewable = false;
};

struct VibrateOptions {
  double maxDelta = 2;
  std::optional<double> maxDeltaX, maxDeltaY;  // limits around the rest point
  double driftY = 0;
  std::optional<double> vibrateDuration;  // ms; without it the vibration runs until stopped
  bool vibrateDeviceOn = true;
};

struct BounceOptions {
  double beat = 200;
  int loop = -1;  // squashes to make; -1 for ever
  double minXScale = 1, maxXScale = 1, minYScale = 0.95, maxYScale = 1;
  std::function<void()> onBounceComplete;
};

struct SwayOptions {
  double minAngle = 0, maxAngle = 0;  // degrees
  double swayDuration = 200;
};

struct StopBlinkOptions {
  bool isSetToOff = false;
};

// Procedural motions for a group: per-frame steps (a fling under gravity, a throw-away, three
// hovering drifts, a vibration), of which only the first present in that order runs each frame,
// and transition-based ones (float, bounce, sway, blink) that run beside them.
class MovementDecorator : public platform::Group {
 public:
  void decorate();

  void explode(ExplodeOptions options = {});
  void throwAway(ThrowAwayOptions options = {});
  void stopThrowAway() { throwAway_.reset(); }
  void hover(HoverOptions options = {});
  void stopHover() { hover_.reset(); }
  void hoverFromLeft(double speed, double minY, double maxY);
  void stopHoverFromLeft() { hoverFromLeft_.reset(); }
  void hoverFrom(double startX, double startY, double xVel, double yVel, double minX, double minY,
                 double maxX, double maxY);
  void vibrate(VibrateOptions options = {});
  void stopVibrate();
  // Angle in radians; the object swings between the two points the radius away on that line.
  void floatAround(double centreX, double centreY, double radius, double angle, double timeMs);
  void stopFloat();
  void bounce(BounceOptions options = {});
  void stopBounce();
  // Ends the bounce before its next squash.
  void stopAfterBounce() { stopBounceRequested_ = true; }
  void sway(SwayOptions options = {});
  void stopSway();
  void startBlink();
  void stopBlink(StopBlinkOptions options = {});
  bool isBlinking() const { return blinking_; }
  void clean() override;

 private:
  struct Fling {
    double dx, dy, gravity, spin, xScaleStep, yScaleStep;
  };
  struct Explosion {
    Fling fling;
    ExplodeOptions options;
    double startTime;
  };
  struct ThrowAway {
    Fling fling;
    ThrowAwayOptions options;
    double maxScale, dMaxScale, dEndScale;
  };
  struct HoverFromLeft {
    double speed, minY, maxY;
  };
  struct HoverFrom {
    double xVel, yVel, minX, minY, maxX, maxY;
    double driftX = 0, driftY = 0;
  };
  struct Vibration {
    VibrateOptions options;
    double restX, restY;
  };

  void onFrame(double now);
  void stepExplosion(double now);
  void stepThrowAway();
  void stepHover(double dt);
  void stepHoverFromLeft(double dt);
  void stepHoverFrom(double dt);
  void stepVibration();
  void startExplosion();
  // Moves, spins and scales by one frame, the scales turning back at +-maxScale.
  void stepFling(Fling& fling, double maxScale);
  void vanish();
  void floatTo(double x, double y, double timeMs, bool outward);
  void bounceStep();
  void swayTo(bool toMax);
  void blinkTo(double alphaValue);

  int frameListener_ = 0;
  double previousFrame_ = 0;
  std::optional<Explosion> explosion_;
  std::optional<Explosion> pendingExplosion_;
  std::optional<ThrowAway> throwAway_;
  std::optional<HoverOptions> hover_;
  std::optional<HoverFromLeft> hoverFromLeft_;
  std::optional<HoverFrom> hoverFrom_;
  std::optional<Vibration> vibration_;
  SoundChannel explosionSound_;
  platform::TimerHandle explosionDelay_, vibrationStop_;

  double floatTime_ = 0;
  double floatAx_ = 0, floatAy_ = 0, floatBx_ = 0, floatBy_ = 0;
  platform::TransitionHandle float_, squash_, stretch_, sway_, blinkIn_, blinkOut_;
  BounceOptions bounceOptions_;
  int squashes_ = 0;
  bool stopBounceRequested_ = false;
  SwayOptions swayOptions_;
  bool blinking_ = false;
};

}  // namespace CMN
