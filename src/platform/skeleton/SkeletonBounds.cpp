/*
 * Collects the extent of a posed skeleton and the hit polygons of its bounding boxes, then answers
 * point queries from that snapshot. Queries see the pose of the last update, so a moved skeleton
 * needs another one first.
 */
#include "platform/skeleton/SkeletonBounds.h"

#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {
namespace {

// Even-odd rule: a ray to the right crosses the outline an odd number of times from inside.
bool polygonContains(const std::vector<Point>& v, Point p) {
  bool inside = false;
  // j trails i and starts at the last vertex, so the closing edge is tested too.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    // The first test also rules out level edges, so the division never meets a zero height. For a
    // square from 0 to 4 and the point (1, 2), only the edge at x = 4 counts, which gives inside.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

void addRegionCorners(Bounds& box, const Affine& bone, const RegionAttachment& region) {
  const Affine m = bone * region.offset;
  const double hw = region.width / 2, hh = region.height / 2;
  for (Point corner : {Point{-hw, -hh}, Point{hw, -hh}, Point{hw, hh}, Point{-hw, hh}})
    box.add(m.apply(corner));
}

}  // namespace

void SkeletonBounds::update(const Skeleton& skeleton) {
  box_ = {};
  // Polygons are refilled in place, so a steady pose allocates nothing.
  size_t count = 0;
  for (const Slot& slot : skeleton.slots()) {
    if (!slot.attachment) continue;
    const Affine& bone = skeleton.bones()[slot.data->bone].world;
    if (slot.attachment->type == AttachmentType::region) {
      addRegionCorners(box_, bone, static_cast<const RegionAttachment&>(*slot.attachment));
      continue;
    }
    if (slot.attachment->type == AttachmentType::mesh) {
      skeleton.meshWorldVertices(static_cast<const MeshAttachment&>(*slot.attachment), slot, meshVertices_);
      for (Point v : meshVertices_) box_.add(v);
      continue;
    }
    const auto& bbox = static_cast<const BoundingBoxAttachment&>(*slot.attachment);
    if (count == polygons_.size()) polygons_.emplace_back();
    Polygon& polygon = polygons_[count++];
    polygon.attachment = &bbox;
    polygon.vertices.clear();
    for (Point v : bbox.vertices) {
      polygon.vertices.push_back(bone.apply(v));
      box_.add(polygon.vertices.back());
    }
  }
  // Drops polygons left from an earlier update that showed more bounding boxes.
  polygons_.resize(count);
}

const BoundingBoxAttachment* SkeletonBounds::containsPoint(double x, double y) const {
  for (const auto& polygon : polygons_) {
    if (!polygon.vertices.empty() && polygonContains(polygon.vertices, {x, y})) return polygon.attachment;
  }
  return nullptr;
}

}  // namespace platform::skeleton
