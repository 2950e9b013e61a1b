/*
 * Works out plane geometry on points and bare coordinates: distances, polar conversions, triangle
 * angles, and the nearest point on a circle, line or segment. Every length comes from
 * calcDistance. calcClosestPointToLineSegment builds on the rest: the triangle's angles tell
 * whether an end is nearest, and otherwise the infinite line gives the answer. Angles are in
 * radians except where degrees are named, and no state is kept between calls.
 */
#include "CMN/KPUtil/Geometry.h"

#include <algorithm>
#include <cmath>

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"

namespace CMN::KPUtil {
namespace {

double distance(Point a, Point b) {
  return calcDistance(a.x, a.y, b.x, b.y);
}

// The angle opposite side `a`; sides of length zero give no angle but never a fault.
double angleOpposite(double a, double b, double c) {
  // Law of cosines: sides 3 and 4 around the angle and 5 opposite give (9 + 16 - 25) / 24 = 0, a
  // right angle. Rounding can push the quotient of a flat triangle just past 1 or -1, where acos
  // has no result, hence the clamp.
  return std::acos(std::clamp((b * b + c * c - a * a) / (2 * b * c), -1.0, 1.0));
}

}  // namespace

double calcDistance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

PolarCoord convertToPolarCoord(double x1, double y1, double x2, double y2) {
  return {calcDistance(x1, y1, x2, y2), std::atan2(y2 - y1, x2 - x1)};
}

Point convertToCartesianCoord(double cx, double cy, double r, double angle) {
  return {r * std::cos(angle) + cx, r * std::sin(angle) + cy};
}

Point closetPointInCircle(double cx, double cy, double radius, double x, double y) {
  const PolarCoord polar = convertToPolarCoord(cx, cy, x, y);
  // A point on the rim is projected as well, which leaves it in place but for rounding. Around (0,
  // 0) with radius 5, point (6, 8) has r = 10 and lands on (3, 4).
  if (polar.r < radius) return {x, y};
  return convertToCartesianCoord(cx, cy, radius, polar.angle);
}

double convertRadianToDegree(double angle) {
  return angle * 180 / M_PI;
}

double convertDegreeToRadian(double degrees) {
  return degrees / 180 * M_PI;
}

std::optional<std::array<double, 3>> calcAnglesOfTriangle(const std::vector<Point>& triangle) {
  if (triangle.size() != 3) {
    logError("calcAnglesOfTriangle() input error. Not valid points");
    return std::nullopt;
  }
  // Each side is named after the point it faces, so `a` faces point 1; rotating the arguments
  // below keeps the angles in point order.
  const double a = distance(triangle[1], triangle[2]);
  const double b = distance(triangle[2], triangle[0]);
  const double c = distance(triangle[0], triangle[1]);
  return std::array<double, 3>{angleOpposite(a, b, c), angleOpposite(b, c, a), angleOpposite(c, a, b)};
}

std::optional<TriangleType> findTriangleType(const std::vector<Point>& triangle) {
  if (triangle.size() != 3) {
    logError("testTriangleAngles() input error. Not valid points");
    return std::nullopt;
  }
  const double s1 = distance(triangle[0], triangle[1]);
  const double s2 = distance(triangle[1], triangle[2]);
  const double s3 = distance(triangle[2], triangle[0]);
  // The longest side, tested s2, s3, s1: on a tie the side tested first wins.
  double longest = s2, p = s1, q = s3;
  if (s3 > longest) longest = s3, p = s1, q = s2;
  if (s1 > longest) longest = s1, p = s2, q = s3;
  const double lhs = p * p + q * q;
  const double rhs = longest * longest;
  logDebug("findTriangleType() - sides " + numberText(p) + " , " + numberText(q) + " , " +
           numberText(longest));
  logDebug("findTriangleType() - lHS " + numberText(lhs) + " rHS " + numberText(rhs));
  // The tolerance is absolute and applies to squared lengths, so it is relatively stricter for
  // large triangles than for small ones.
  if (std::abs(lhs - rhs) < 0.001) return kRightTriangle;
  return rhs < lhs ? kAcuteTriangle : kObtuseTriangle;
}

ClosestPoint calcClosestPointToLine(double x, double y, const std::array<Point, 2>& line) {
  const auto [a, b] = line;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  // Two equal points make no line; that one point is then the nearest.
  const double t = lengthSquared > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / lengthSquared : 0;
  // `t` is not limited to 0..1: for the line (0, 0) to (4, 0) and point (6, 3) it is 24 / 16 =
  // 1.5, and the foot (6, 0) lies past the second point.
  const Point foot{a.x + t * dx, a.y + t * dy};
  return {foot, calcDistance(foot.x, foot.y, x, y)};
}

ClosestPoint calcClosestPointToLineSegment(double x, double y, const std::array<Point, 2>& segment) {
  const auto [a, b] = segment;
  const auto angles = calcAnglesOfTriangle({a, b, {x, y}});
  // An obtuse angle at an end puts the foot beyond that end. For (0, 0) to (4, 0) and point (-3,
  // 4) the cosine at the first end is -0.6, so that end is nearest, at distance 5.
  if ((*angles)[0] > M_PI / 2) return {a, calcDistance(a.x, a.y, x, y), 1};
  if ((*angles)[1] > M_PI / 2) return {b, calcDistance(b.x, b.y, x, y), 2};
  return calcClosestPointToLine(x, y, segment);
}

}  // namespace CMN::KPUtil
