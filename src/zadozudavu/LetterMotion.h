#pragma once
#include <memory>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/PaintedObject.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"

namespace zadozudavu {

// The body movements of one letter creature, each with fresh random values on every start and
// independent of every other creature's: the wobble distorts the glyph, the float drifts the body
// back and forth along a short line, the crazy dance squashes and stretches it.
class LetterMotion : private platform::Lifetime {
 public:
  void attach(const std::shared_ptr<platform::DisplayObject>& body,
              std::shared_ptr<platform::PaintedObject> glyph, double scale);

  void startWobble();
  // The glyph rests undistorted afterwards.
  void stopWobble();
  void startFloat();
  // Leaves the body where it is.
  void stopFloat();
  void startCrazy();
  // Sets both scales back to the creature's scale.
  void stopCrazy();
  // Ends every movement; nothing of them runs afterwards.
  void release();

 private:
  void cancelWobble();
  void beginWobbleCycle(int periodMs, int amplitude);
  void wobbleLeg(int leg, int periodMs, int amplitude);
  void floatLeg(double dx, double dy, double ms);
  void crazyLeg(bool stretched, double halfPeriodMs, double delayMs);

  std::weak_ptr<platform::DisplayObject> body_;
  std::shared_ptr<platform::PaintedObject> glyph_;
  std::shared_ptr<platform::Filter> wobbleFilter_;
  double scale_ = 1;
  platform::TimerHandle wobbleStart_;
  platform::TransitionHandle wobble_, float_, crazy_;
};

}  // namespace zadozudavu
