#pragma once
#include "platform/display/Geometry.h"

namespace platform::skeleton {

struct Bone;

// The bone's transform from its space to skeleton space (y up), from its local values with
// `rotation` in place of its own, its parent's world transform (or the skeleton's root placement
// for a root bone) and the bone's transform mode. skeletonScale is -1 on a flipped axis.
Affine boneWorldTransform(const Bone& bone, double rotation, const Affine& parentWorld, double skeletonScaleX,
                          double skeletonScaleY);

}  // namespace platform::skeleton
