#include "platform/skeleton/Curve.h"

#include <gtest/gtest.h>

using platform::skeleton::Curve;

// Curves whose shape is known without solving them: the bezier through the thirds is the straight
// line, and a curve symmetric about its middle passes the middle and mirrors itself. Among them are
// curves flat at their ends and one flat in its middle, where the slope gives a solver no help and
// doubles tell the time only to about the cube root of their precision.
TEST(Curve, BezierEasingFindsTheCurveAtEveryShareOfTheWay) {
  constexpr double kFlatPrecision = 1e-5;
  struct Case {
    double x1, y1, x2, y2;
  };
  const Case symmetric[] = {
      {0.42, 0, 0.58, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0.25, -0.6, 0.75, 1.6}, {0, 0.5, 1, 0.5}};
  for (const auto& c : symmetric) {
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2);
    const Curve curve = Curve::bezier(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(curve.ease(0.5), 0.5, kFlatPrecision);
    for (double p = 0; p <= 1; p += 1.0 / 64)
      EXPECT_NEAR(curve.ease(p), 1 - curve.ease(1 - p), kFlatPrecision) << p;
  }
  const Curve straight = Curve::bezier(1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3);
  for (double p = 0; p <= 1; p += 1.0 / 64) EXPECT_NEAR(straight.ease(p), p, 1e-9) << p;
}
