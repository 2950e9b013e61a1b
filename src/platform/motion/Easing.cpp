/*
 * Computes eased values in three steps: progress turns the time into a fraction from 0 to 1, a
 * form applies a family's curve to it, and the result is start plus delta times the outcome. A
 * family supplies only its ease-in curve, from which formOut, formInOut and formOutIn are made by
 * mirroring and halving. The macro turns these into the public functions, and none of them keeps
 * state.
 */
#include "platform/motion/Easing.h"

#include <cmath>

namespace platform::easing {
namespace {

// Each family is written once as a curve from 0 to 1 over 0 to 1; the four forms derive from it.
using Curve = double (*)(double);

double sineIn(double p) {
  return 1 - std::cos(p * M_PI / 2);
}
double quadIn(double p) {
  return p * p;
}
double cubicIn(double p) {
  return p * p * p;
}
double quartIn(double p) {
  return p * p * p * p;
}
double quintIn(double p) {
  return p * p * p * p * p;
}
double expoIn(double p) {
  // Without the case for 0 the curve would start slightly below 0, at 2^-10 - 0.001.
  return p == 0 ? 0 : std::pow(2, 10 * (p - 1)) - 0.001;
}
double circIn(double p) {
  return 1 - std::sqrt(std::max(0.0, 1 - p * p));
}
double backIn(double p) {
  constexpr double s = 1.70158;
  // Negative until p is about 0.63 and lowest near 0.42, at about -0.1, so the value first moves a
  // tenth of delta the wrong way. Callers must expect values outside start to start + delta.
  return p * p * ((s + 1) * p - s);
}
double elasticIn(double p) {
  // The formula alone would give about -0.0005 at 0. With s a quarter of the period, the wave is
  // at its peak at p = 1, so the curve meets 1 there.
  if (p == 0 || p == 1) return p;
  constexpr double period = 0.3, s = period / 4;
  const double q = p - 1;
  return -(std::pow(2, 10 * q) * std::sin((q - s) * (2 * M_PI) / period));
}
// One parabola, shifted for each bounce. As 7.5625 is 2.75 squared, the first arc reaches 1 at p =
// 1 / 2.75, and each added constant makes the next arc start from 1 again.
double bounceOut(double p) {
  if (p < 1 / 2.75) return 7.5625 * p * p;
  if (p < 2 / 2.75) {
    p -= 1.5 / 2.75;
    return 7.5625 * p * p + 0.75;
  }
  if (p < 2.5 / 2.75) {
    p -= 2.25 / 2.75;
    return 7.5625 * p * p + 0.9375;
  }
  p -= 2.625 / 2.75;
  return 7.5625 * p * p + 0.984375;
}
double bounceIn(double p) {
  return 1 - bounceOut(1 - p);
}

double progress(double t, double tMax) {
  // A duration of 0 or less counts as finished, which also avoids the division.
  return tMax <= 0 ? 1 : std::clamp(t / tMax, 0.0, 1.0);
}
double formIn(Curve f, double p) {
  return f(p);
}
double formOut(Curve f, double p) {
  return 1 - f(1 - p);
}
double formInOut(Curve f, double p) {
  // Half-size curve, then its mirror image: quadIn gives 0.125 at p = 0.25 and 0.875 at 0.75.
  return p < 0.5 ? f(2 * p) / 2 : 1 - f(2 - 2 * p) / 2;
}
double formOutIn(Curve f, double p) {
  // The halves change places, fast at the ends and slow in the middle: quadIn gives 0.375 at p =
  // 0.25 and 0.625 at 0.75.
  return p < 0.5 ? formOut(f, 2 * p) / 2 : 0.5 + f(2 * p - 1) / 2;
}

}  // namespace

double linear(double t, double tMax, double start, double delta) {
  return start + delta * progress(t, tMax);
}

double continuousLoop(double t, double tMax, double start, double delta) {
  // A tMax of 0 gives p = 1, which is back at start, not at start + delta.
  const double p = progress(t, tMax);
  return start + delta * (p < 0.5 ? 2 * p : 2 - 2 * p);
}

#define MORGLET_EASING_FAMILY(Name, curve)                        \
  double in##Name(double t, double tMax, double s, double d) {    \
    return s + d * formIn(curve, progress(t, tMax));              \
  }                                                               \
  double out##Name(double t, double tMax, double s, double d) {   \
    return s + d * formOut(curve, progress(t, tMax));             \
  }                                                               \
  double inOut##Name(double t, double tMax, double s, double d) { \
    return s + d * formInOut(curve, progress(t, tMax));           \
  }                                                               \
  double outIn##Name(double t, double tMax, double s, double d) { \
    return s + d * formOutIn(curve, progress(t, tMax));           \
  }
// The header lists the same names for the declarations, so a new family needs a line in both
// places.
MORGLET_EASING_FAMILY(Sine, sineIn)
MORGLET_EASING_FAMILY(Quad, quadIn)
MORGLET_EASING_FAMILY(Cubic, cubicIn)
MORGLET_EASING_FAMILY(Quart, quartIn)
MORGLET_EASING_FAMILY(Quint, quintIn)
MORGLET_EASING_FAMILY(Expo, expoIn)
MORGLET_EASING_FAMILY(Circ, circIn)
MORGLET_EASING_FAMILY(Back, backIn)
MORGLET_EASING_FAMILY(Elastic, elasticIn)
MORGLET_EASING_FAMILY(Bounce, bounceIn)
#undef MORGLET_EASING_FAMILY

}  // namespace platform::easing
