#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

// Skeleton data, or why there is none.
struct SkeletonDataResult {
  std::shared_ptr<const SkeletonData> data;
  std::string error;
  explicit operator bool() const { return data != nullptr; }
};

// Reads skeleton files in the exported JSON skeleton format of version 3.x, multiplying every length
// and position by `scale`. Any input gives data or an error text; nothing is thrown.
class SkeletonJson {
 public:
  explicit SkeletonJson(double uniformScale = 1) : scale(uniformScale) {}
  double scale;

  // Each feature the runtime leaves out is logged once, as an error naming `source`.
  SkeletonDataResult readSkeletonData(std::string_view jsonText,
                                      std::string_view source = "skeleton data") const;
  // The error names the file.
  SkeletonDataResult readSkeletonDataFile(const std::string& path) const;
};

}  // namespace platform::skeleton
