#include "platform/skeleton/Curve.h"

#include <algorithm>
#include <cmath>

namespace platform::skeleton {
namespace {

// One coordinate of the cubic bezier from 0 to 1 through control values p1 and p2.
double cubic(double p1, double p2, double t) {
  const double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// Its rate of change with t.
double cubicSlope(double p1, double p2, double t) {
  const double u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

Curve Curve::stepped() {
  Curve c;
  c.kind_ = Kind::stepped;
  return c;
}

Curve Curve::bezier(double x1, double y1, double x2, double y2) {
  Curve c;
  c.kind_ = Kind::bezier;
  c.x1_ = std::clamp(x1, 0.0, 1.0);
  c.y1_ = y1;
  c.x2_ = std::clamp(x2, 0.0, 1.0);
  c.y2_ = y2;
  return c;
}

double Curve::ease(double progress) const {
  progress = std::clamp(progress, 0.0, 1.0);
  switch (kind_) {
    case Kind::stepped:
      return progress >= 1 ? 1 : 0;
    case Kind::bezier:
      return bezierY(progress);
    case Kind::linear:
      break;
  }
  return progress;
}

// x(t) rises from 0 to 1 since both control x values lie in [0, 1], so there is one t whose x is
// `progress`. Newton's steps find it in a few rounds where the slope allows; halving, which always
// does, takes over where it does not. Either finds t to within 1e-12.
double Curve::bezierY(double progress) const {
  double t = progress;
  for (int i = 0; i < 8; ++i) {
    const double slope = cubicSlope(x1_, x2_, t);
    if (slope < 1e-6) break;
    const double step = (cubic(x1_, x2_, t) - progress) / slope;
    t -= step;
    if (t < 0 || t > 1) break;
    if (std::abs(step) < 1e-12) return cubic(y1_, y2_, t);
  }
  double lo = 0, hi = 1;
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    (cubic(x1_, x2_, mid) < progress ? lo : hi) = mid;
  }
  return cubic(y1_, y2_, (lo + hi) / 2);
}

}  // namespace platform::skeleton
