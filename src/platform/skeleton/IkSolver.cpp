/*
 * Works out the rotations that make one or two bones reach for a target bone. solveIk takes the
 * target's world position and hands it to a solver, which brings it into the first bone's parent
 * space and mixes the angles found with the rotations held so far. The skeleton is only read;
 * results go into rotations, which needs a slot for every bone.
 */
#include "platform/skeleton/IkSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {
namespace {

constexpr double kDegrees = 180 / M_PI;

double wrap(double degrees) {
  return degrees - 360 * std::round(degrees / 360);
}

// Where a bone's parent space is placed in skeleton space.
Affine parentSpace(const Skeleton& skeleton, const Bone& bone) {
  const int parent = bone.data->parent;
  return parent < 0 ? skeleton.rootTransform() : skeleton.bones()[parent].world;
}

double mixed(double own, double target, double mix) {
  return own + wrap(target - own) * mix;
}

double rotationOf(const std::vector<std::optional<double>>& rotations, const Skeleton& skeleton, int bone) {
  // A rotation written by an earlier constraint goes before the bone's own, so constraints on the
  // same bone build on each other.
  return rotations[bone].value_or(skeleton.bones()[bone].rotation);
}

void solveOne(int index, Point target, double mix, const Skeleton& skeleton,
              std::vector<std::optional<double>>& rotations) {
  const Bone& bone = skeleton.bones()[index];
  const Point local = parentSpace(skeleton, bone).inverse().apply(target);
  double angle = std::atan2(local.y - bone.y, local.x - bone.x) * kDegrees - bone.shearX;
  // A negative scaleX makes the bone point backwards along its x axis, hence half a turn more.
  if (bone.scaleX < 0) angle += 180;
  rotations[index] = mixed(rotationOf(rotations, skeleton, index), angle, mix);
}

// The law of cosines in the parent's parent space; the parent's scale is taken as uniform.
void solveTwo(const IkConstraintData& c, Point target, const Skeleton& skeleton,
              std::vector<std::optional<double>>& rotations) {
  const int pi = c.bones[0], ci = c.bones[1];
  const Bone& parent = skeleton.bones()[pi];
  const Bone& child = skeleton.bones()[ci];
  const Point t = parentSpace(skeleton, parent).inverse().apply(target);
  const double cx = child.x * parent.scaleX, cy = child.y * parent.scaleY;
  const double l1 = std::hypot(cx, cy), l2 = child.data->length * child.scaleX * parent.scaleX;
  // The division for cosBend needs both lengths to be clear of zero; otherwise only the parent is
  // turned.
  if (l1 < 1e-9 || std::abs(l2) < 1e-9) {
    solveOne(pi, target, c.mix, skeleton, rotations);
    return;
  }
  const double dx = t.x - parent.x, dy = t.y - parent.y;
  // With both lengths 1, bendDirection 1 and the target at (1, 1) from the parent, this is 0, so
  // bend is 90 degrees and first is 0. A target at distance 3 gives 3.5, held at 1, and the bones
  // stretch out straight.
  const double cosBend = std::clamp((dx * dx + dy * dy - l1 * l1 - l2 * l2) / (2 * l1 * l2), -1.0, 1.0);
  const double bend = std::acos(cosBend) * c.bendDirection;
  const double first = std::atan2(dy, dx) - std::atan2(l2 * std::sin(bend), l1 + l2 * std::cos(bend));
  const double offset = std::atan2(cy, cx);
  // The child may sit off the parent's x axis by the angle offset, which is taken from the parent
  // and given back to the child.
  rotations[pi] = mixed(rotationOf(rotations, skeleton, pi), (first - offset) * kDegrees, c.mix);
  rotations[ci] = mixed(rotationOf(rotations, skeleton, ci), (offset + bend) * kDegrees, c.mix);
}

}  // namespace

void solveIk(const IkConstraintData& constraint, const Skeleton& skeleton,
             std::vector<std::optional<double>>& rotations) {
  if (constraint.mix == 0) return;
  const Bone& target = skeleton.bones()[constraint.target];
  const Point at{target.worldX(), target.worldY()};
  if (constraint.bones.size() == 1) {
    solveOne(constraint.bones[0], at, constraint.mix, skeleton, rotations);
  } else {
    solveTwo(constraint, at, skeleton, rotations);
  }
}

}  // namespace platform::skeleton
