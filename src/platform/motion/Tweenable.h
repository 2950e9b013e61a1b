#pragma once

namespace platform {

// The properties transitions can move; each target answers for the ones it has.
enum class TweenProperty {
  x,
  y,
  xScale,
  yScale,
  rotation,
  alpha,
  maskX,
  maskY,
  maskScaleX,
  maskScaleY,
  amplitude
};

class Tweenable {
 public:
  virtual ~Tweenable() = default;
  // False when the target has no such property.
  virtual bool tweenGet(TweenProperty property, double& value) const = 0;
  virtual void tweenSet(TweenProperty property, double value) = 0;
};

}  // namespace platform
