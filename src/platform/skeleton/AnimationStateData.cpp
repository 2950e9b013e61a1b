/*
 * Keeps cross-fade times in a map keyed by the ordered pair of animation pointers, so setting A to
 * B leaves B to A on the default.
 */
#include "platform/skeleton/AnimationStateData.h"

namespace platform::skeleton {

bool AnimationStateData::setMix(std::string_view from, std::string_view to, double seconds) {
  const Animation* a = data_->findAnimation(from);
  const Animation* b = data_->findAnimation(to);
  if (!a || !b) return false;
  mixes_[{a, b}] = seconds;
  return true;
}

double AnimationStateData::getMix(const Animation* from, const Animation* to) const {
  const auto found = mixes_.find({from, to});
  return found == mixes_.end() ? defaultMix : found->second;
}

}  // namespace platform::skeleton
