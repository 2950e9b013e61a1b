/*
 * Moves one bone's local values towards what a timeline's keys give at a time. Each apply samples
 * the keys, combines the result with the bone's setup value and blends from the bone's present
 * value by alpha, so timelines applied in turn build on each other. The setToSetupPose methods
 * copy the setup values back.
 */
#include "platform/skeleton/BoneTimelines.h"

#include <cmath>

#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {
namespace {

// The same angle as `degrees`, within half a turn of zero.
double shortTurn(double degrees) {
  return degrees - 360 * std::round(degrees / 360);
}

}  // namespace

void RotateTimeline::addAngle(double time, double degrees, Curve curve) {
  if (keyCount() > 0) {
    const double before = key(keyCount() - 1)[0];
    // Stored angles may go past one turn: a key at -170 after one at 170 is kept as 190, so the
    // values between them run through 180 and not back through 0.
    degrees = before + shortTurn(degrees - before);
  }
  addKey(time, {degrees}, curve);
}

void RotateTimeline::apply(Skeleton& skeleton, double time, double alpha, bool base) const {
  Bone& bone = skeleton.bones()[bone_];
  Values v{0};
  if (!sample(time, v) && !base) return;
  const double target = bone.data->rotation + v[0];
  // From 350 towards 10 with alpha 0.5, the difference of -340 becomes 20, which gives 360 and not
  // 180.
  bone.rotation += shortTurn(target - bone.rotation) * alpha;
}

void RotateTimeline::setToSetupPose(Skeleton& skeleton) const {
  Bone& bone = skeleton.bones()[bone_];
  bone.rotation = bone.data->rotation;
}

void TranslateTimeline::apply(Skeleton& skeleton, double time, double alpha, bool base) const {
  Bone& bone = skeleton.bones()[bone_];
  Values v{0, 0};
  if (!sample(time, v) && !base) return;
  bone.x = mix(bone.x, bone.data->x + v[0], alpha);
  bone.y = mix(bone.y, bone.data->y + v[1], alpha);
}

void TranslateTimeline::setToSetupPose(Skeleton& skeleton) const {
  Bone& bone = skeleton.bones()[bone_];
  bone.x = bone.data->x;
  bone.y = bone.data->y;
}

void ScaleTimeline::apply(Skeleton& skeleton, double time, double alpha, bool base) const {
  Bone& bone = skeleton.bones()[bone_];
  // Scale is a factor, so it starts from 1 where the other timelines start from 0.
  Values v{1, 1};
  if (!sample(time, v) && !base) return;
  bone.scaleX = mix(bone.scaleX, bone.data->scaleX * v[0], alpha);
  bone.scaleY = mix(bone.scaleY, bone.data->scaleY * v[1], alpha);
}

void ScaleTimeline::setToSetupPose(Skeleton& skeleton) const {
  Bone& bone = skeleton.bones()[bone_];
  bone.scaleX = bone.data->scaleX;
  bone.scaleY = bone.data->scaleY;
}

void ShearTimeline::apply(Skeleton& skeleton, double time, double alpha, bool base) const {
  Bone& bone = skeleton.bones()[bone_];
  Values v{0, 0};
  if (!sample(time, v) && !base) return;
  bone.shearX = mix(bone.shearX, bone.data->shearX + v[0], alpha);
  bone.shearY = mix(bone.shearY, bone.data->shearY + v[1], alpha);
}

void ShearTimeline::setToSetupPose(Skeleton& skeleton) const {
  Bone& bone = skeleton.bones()[bone_];
  bone.shearX = bone.data->shearX;
  bone.shearY = bone.data->shearY;
}

}  // namespace platform::skeleton
