#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/display/Geometry.h"

namespace CMN::KPUtil {

using platform::Point;

enum TriangleType { kAcuteTriangle = -1, kRightTriangle = 0, kObtuseTriangle = 1 };

struct PolarCoord {
  double r = 0;
  double angle = 0;  // radians
};

struct ClosestPoint {
  Point point;
  double distance = 0;
  std::optional<int> end;  // 1 or 2 when the closest point is an end of a segment
};

double calcDistance(double x1, double y1, double x2, double y2);
// Point 2 seen from point 1.
PolarCoord convertToPolarCoord(double x1, double y1, double x2, double y2);
Point convertToCartesianCoord(double cx, double cy, double r, double angle);
// The point itself inside the circle, else the point of the circle in its direction.
Point closetPointInCircle(double cx, double cy, double radius, double x, double y);
double convertRadianToDegree(double angle);
double convertDegreeToRadian(double degrees);
// The angles at points 1, 2 and 3; none, with an error line, unless there are exactly three points.
std::optional<std::array<double, 3>> calcAnglesOfTriangle(const std::vector<Point>& triangle);
std::optional<TriangleType> findTriangleType(const std::vector<Point>& triangle);
// The foot of the perpendicular on the infinite line through the two points.
ClosestPoint calcClosestPointToLine(double x, double y, const std::array<Point, 2>& line);
ClosestPoint calcClosestPointToLineSegment(double x, double y, const std::array<Point, 2>& segment);

}  // namespace CMN::KPUtil
