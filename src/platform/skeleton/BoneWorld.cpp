#include "platform/skeleton/BoneWorld.h"

#include <cmath>

#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {
namespace {

constexpr double kRadians = M_PI / 180;

// A 2 x 2 matrix whose columns are the x axis (a, c) and the y axis (b, d), as the exporting tool
// writes its formulas.
struct Axes {
  double a, b, c, d;
};

Axes localAxes(double rotation, double shearX, double shearY, double scaleX, double scaleY) {
  const double rx = (rotation + shearX) * kRadians;
  const double cx = std::cos(rx), sx = std::sin(rx);
  // Unsheared, the y axis is the x axis a quarter turn on, and needs no trigonometry of its own.
  if (shearX == shearY) return {cx * scaleX, -sx * scaleY, sx * scaleX, cx * scaleY};
  const double ry = (rotation + 90 + shearY) * kRadians;
  return {cx * scaleX, std::cos(ry) * scaleY, sx * scaleX, std::sin(ry) * scaleY};
}

Axes times(const Axes& p, const Axes& l) {
  return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d, p.c * l.a + p.d * l.c, p.c * l.b + p.d * l.d};
}

// The parent's rotation taken out, its scale and shear kept.
Axes withoutParentRotation(Axes p, const Bone& bone, double rotation, double sx, double sy) {
  double s = p.a * p.a + p.c * p.c, prx;
  if (s > 0.0001) {
    s = std::abs(p.a * p.d - p.b * p.c) / s;
    p.a /= sx;
    p.c /= sy;
    p.b = p.c * s;
    p.d = p.a * s;
    prx = std::atan2(p.c, p.a) / kRadians;
  } else {
    p.a = p.c = 0;
    prx = 90 - std::atan2(p.d, p.b) / kRadians;
  }
  const Axes l = localAxes(rotation - prx, bone.shearX, bone.shearY, bone.scaleX, bone.scaleY);
  return {p.a * l.a - p.b * l.c, p.a * l.b - p.b * l.d, p.c * l.a + p.d * l.c, p.c * l.b + p.d * l.d};
}

// The parent's rotation kept, its scale taken out; with noScale a reflection is kept too.
Axes withoutParentScale(const Axes& p, const Bone& bone, double rotation, double sx, double sy) {
  const double cs = std::cos(rotation * kRadians), sn = std::sin(rotation * kRadians);
  double za = (p.a * cs + p.b * sn) / sx, zc = (p.c * cs + p.d * sn) / sy;
  double s = std::hypot(za, zc);
  if (s > 0.00001) s = 1 / s;
  za *= s;
  zc *= s;
  s = std::hypot(za, zc);
  const bool parentReflects = p.a * p.d - p.b * p.c < 0, skeletonReflects = (sx < 0) != (sy < 0);
  if (bone.data->transformMode == TransformMode::noScale && parentReflects != skeletonReflects) s = -s;
  const double r = M_PI / 2 + std::atan2(zc, za);
  const Axes z{za, std::cos(r) * s, zc, std::sin(r) * s};
  return times(z, localAxes(0, bone.shearX, bone.shearY, bone.scaleX, bone.scaleY));
}

}  // namespace

Affine boneWorldTransform(const Bone& bone, double rotation, const Affine& parentWorld, double sx,
                          double sy) {
  // Ours keeps the x axis in (a, b) and the y axis in (c, d).
  const Axes p{parentWorld.a, parentWorld.c, parentWorld.b, parentWorld.d};
  const double worldX = p.a * bone.x + p.b * bone.y + parentWorld.tx;
  const double worldY = p.c * bone.x + p.d * bone.y + parentWorld.ty;
  const TransformMode mode = bone.data->parent < 0 ? TransformMode::normal : bone.data->transformMode;
  Axes w;
  switch (mode) {
    case TransformMode::normal:
      w = times(p, localAxes(rotation, bone.shearX, bone.shearY, bone.scaleX, bone.scaleY));
      break;
    case TransformMode::onlyTranslation:
      w = localAxes(rotation, bone.shearX, bone.shearY, bone.scaleX, bone.scaleY);
      break;
    case TransformMode::noRotationOrReflection:
      w = withoutParentRotation(p, bone, rotation, sx, sy);
      break;
    case TransformMode::noScale:
    case TransformMode::noScaleOrReflection:
      w = withoutParentScale(p, bone, rotation, sx, sy);
      break;
  }
  if (mode != TransformMode::normal) {
    w.a *= sx;
    w.b *= sx;
    w.c *= sy;
    w.d *= sy;
  }
  return {w.a, w.c, w.b, w.d, worldX, worldY};
}

}  // namespace platform::skeleton
