#pragma once
#include <optional>
#include <vector>

#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

class Skeleton;

// The rotations (degrees, in each bone's parent space) that turn the constraint's bones towards its
// target, mixed with their own by the constraint's mix; the bones' world transforms must be current.
// Written into `rotations`, indexed by bone.
void solveIk(const IkConstraintData& constraint, const Skeleton& skeleton,
             std::vector<std::optional<double>>& rotations);

}  // namespace platform::skeleton
