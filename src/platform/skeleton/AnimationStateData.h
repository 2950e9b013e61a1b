#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

// Cross-fade times between animations of one skeleton data; a pair never set mixes in defaultMix.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }

  double defaultMix = 0;
  // Seconds; false (and nothing set) when either animation is unknown.
  bool setMix(std::string_view from, std::string_view to, double seconds);
  double getMix(const Animation* from, const Animation* to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<const Animation*, const Animation*>, double> mixes_;
};

}  // namespace platform::skeleton
