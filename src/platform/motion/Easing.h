#pragma once
#include <functional>

namespace platform {

// An easing curve: the value at time t of tMax, going from start by delta.
using Easing = std::function<double(double t, double tMax, double start, double delta)>;

namespace easing {
double linear(double t, double tMax, double start, double delta);
// Up to the middle and back: start at both ends, start + delta half way.
double continuousLoop(double t, double tMax, double start, double delta);

#define MORGLET_EASING_FAMILY(Name)                                      \
  double in##Name(double t, double tMax, double start, double delta);    \
  double out##Name(double t, double tMax, double start, double delta);   \
  double inOut##Name(double t, double tMax, double start, double delta); \
  double outIn##Name(double t, double tMax, double start, double delta);
MORGLET_EASING_FAMILY(Sine)
MORGLET_EASING_FAMILY(Quad)
MORGLET_EASING_FAMILY(Cubic)
MORGLET_EASING_FAMILY(Quart)
MORGLET_EASING_FAMILY(Quint)
MORGLET_EASING_FAMILY(Expo)
MORGLET_EASING_FAMILY(Circ)
MORGLET_EASING_FAMILY(Back)
MORGLET_EASING_FAMILY(Elastic)
MORGLET_EASING_FAMILY(Bounce)
#undef MORGLET_EASING_FAMILY
}  // namespace easing

}  // namespace platform
