#pragma once
#include <vector>

#include "platform/display/Geometry.h"

namespace platform::skeleton {

class Skeleton;
struct BoundingBoxAttachment;

// Where a posed skeleton is, in skeleton space (y up): the polygons of the bounding boxes its slots
// show, and the axis-aligned box around those, every region's corners and every mesh's vertices. Update after
// updateWorldTransform.
class SkeletonBounds {
 public:
  void update(const Skeleton& skeleton);

  const Bounds& box() const { return box_; }
  bool boxContainsPoint(double x, double y) const { return box_.contains({x, y}); }
  // The first bounding box that holds the point, or none.
  const BoundingBoxAttachment* containsPoint(double x, double y) const;

  struct Polygon {
    const BoundingBoxAttachment* attachment = nullptr;
    std::vector<Point> vertices;
  };
  const std::vector<Polygon>& polygons() const { return polygons_; }

 private:
  std::vector<Polygon> polygons_;
  std::vector<Point> meshVertices_;
  Bounds box_;
};

}  // namespace platform::skeleton
