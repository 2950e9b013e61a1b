/*
 * Checks plane geometry on figures small enough to work out by hand: distances, polar coordinates,
 * points clamped to a circle, triangles and nearest points on lines. Results that come from roots
 * or angles are compared with a tolerance. Wrong input is expected to give an empty result and an
 * error line.
 */
#include "CMN/KPUtil/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using KPUtil::Point;

// Compares each axis by itself within 1e-9 and fits a type with members x and y.
MATCHER_P2(IsPoint, x, y, "") {
  return std::abs(arg.x - x) < 1e-9 && std::abs(arg.y - y) < 1e-9;
}

// The kit fixture is needed for its log, which the triangle tests read.
class GeometryTest : public cmn::testing::KitTest {};

TEST_F(GeometryTest, DistancesAndCoordinateConversions) {
  EXPECT_DOUBLE_EQ(KPUtil::calcDistance(0, 0, 3, 4), 5);
  // From (1, 1) to (1, 3) the way is 2 units straight along y, hence a radius of 2 and a quarter
  // turn. The conversion back must end at (1, 3) again.
  const auto polar = KPUtil::convertToPolarCoord(1, 1, 1, 3);
  EXPECT_DOUBLE_EQ(polar.r, 2);
  EXPECT_DOUBLE_EQ(polar.angle, M_PI / 2);
  EXPECT_THAT(KPUtil::convertToCartesianCoord(1, 1, 2, M_PI / 2), IsPoint(1, 3));
  EXPECT_DOUBLE_EQ(KPUtil::convertRadianToDegree(M_PI), 180);
  EXPECT_DOUBLE_EQ(KPUtil::convertDegreeToRadian(90), M_PI / 2);
}

TEST_F(GeometryTest, ClosestPointInCircleKeepsInsidePointsAndClampsOutsideOnes) {
  EXPECT_THAT(KPUtil::closetPointInCircle(0, 0, 10, 20, 0), IsPoint(10, 0));
  EXPECT_THAT(KPUtil::closetPointInCircle(0, 0, 10, 3, 4), IsPoint(3, 4));
  EXPECT_THAT(KPUtil::closetPointInCircle(0, 0, 5, 3, 4), IsPoint(3, 4));  // on the circle
  // From the centre (1, 1) towards (1, -9) a radius of 2 ends at y = 1 - 2 = -1.
  EXPECT_THAT(KPUtil::closetPointInCircle(1, 1, 2, 1, -9), IsPoint(1, -1));
}

TEST_F(GeometryTest, AnglesAndKindsOfTriangles) {
  const auto angles = KPUtil::calcAnglesOfTriangle({{0, 0}, {3, 0}, {0, 4}});
  ASSERT_TRUE(angles);
  // The angles come in the order of the points: the right angle at (0, 0) is first, the one at (3,
  // 0) second.
  EXPECT_NEAR((*angles)[0], M_PI / 2, 1e-12);
  EXPECT_NEAR((*angles)[1], std::atan2(4, 3), 1e-12);
  EXPECT_NEAR((*angles)[0] + (*angles)[1] + (*angles)[2], M_PI, 1e-12);

  EXPECT_EQ(KPUtil::findTriangleType({{0, 0}, {3, 0}, {0, 4}}), KPUtil::kRightTriangle);
  // The squared sides are 16, 10 and 2, and 16 is more than 10 + 2. In the next triangle 4 is less
  // than 3.25 + 3.25, which makes it acute.
  EXPECT_EQ(KPUtil::findTriangleType({{0, 0}, {4, 0}, {1, 1}}), KPUtil::kObtuseTriangle);
  EXPECT_EQ(KPUtil::findTriangleType({{0, 0}, {2, 0}, {1, 1.5}}), KPUtil::kAcuteTriangle);
  EXPECT_EQ(KPUtil::findTriangleType({{0, 0}, {1, 0}, {0.5, 0.8660254}}), KPUtil::kAcuteTriangle);
  EXPECT_TRUE(log.contains("DEBUG: findTriangleType() - sides 3 , 4 , 5"));
  EXPECT_TRUE(log.contains("DEBUG: findTriangleType() - lHS 25 rHS 25"));
}

TEST_F(GeometryTest, TrianglesOfOtherThanThreePointsAreErrors) {
  EXPECT_EQ(KPUtil::calcAnglesOfTriangle({{0, 0}, {1, 1}}), std::nullopt);
  EXPECT_EQ(KPUtil::findTriangleType({{0, 0}, {1, 1}, {2, 0}, {3, 3}}), std::nullopt);
  EXPECT_TRUE(log.contains("ERROR: calcAnglesOfTriangle() input error. Not valid points"));
  // This line belongs to findTriangleType, which logs the error under another name.
  EXPECT_TRUE(log.contains("ERROR: testTriangleAngles() input error. Not valid points"));
}

TEST_F(GeometryTest, ClosestPointsOnLinesAndSegments) {
  const std::array<Point, 2> segment{Point{0, 0}, Point{10, 0}};
  const auto beforeStart = KPUtil::calcClosestPointToLineSegment(-1, 1, segment);
  EXPECT_THAT(beforeStart.point, IsPoint(0, 0));
  // The distance is measured to the clamped point (0, 0), not to the endless line, from which it
  // would be 1.
  EXPECT_DOUBLE_EQ(beforeStart.distance, std::sqrt(2.0));
  EXPECT_EQ(beforeStart.end, 1);

  const auto pastEnd = KPUtil::calcClosestPointToLineSegment(12, -2, segment);
  EXPECT_THAT(pastEnd.point, IsPoint(10, 0));
  EXPECT_EQ(pastEnd.end, 2);

  const auto between = KPUtil::calcClosestPointToLineSegment(4, 3, segment);
  EXPECT_THAT(between.point, IsPoint(4, 0));
  EXPECT_DOUBLE_EQ(between.distance, 3);
  // The end is 1 or 2 when the point was clamped to that end, and empty when the nearest point
  // lies between them.
  EXPECT_EQ(between.end, std::nullopt);

  const auto onLine = KPUtil::calcClosestPointToLine(-5, 2, segment);
  // A line has no ends, so x stays at -5 where the segment would have clamped it to 0.
  EXPECT_THAT(onLine.point, IsPoint(-5, 0));
  EXPECT_DOUBLE_EQ(onLine.distance, 2);

  // Two equal points give no direction, and a division by their squared distance of 0 would make
  // the result NaN.
  const auto noLine = KPUtil::calcClosestPointToLine(3, 4, {Point{1, 1}, Point{1, 1}});
  EXPECT_THAT(noLine.point, IsPoint(1, 1));
  EXPECT_TRUE(std::isfinite(noLine.distance));
}

}  // namespace
