#pragma once
#include <optional>
#include <string>

namespace CMN {

// The picture resolution this installation gets: "@2x", "@4x", or none for base resolution. Worked
// out on the first call after installation from the screen, one step lower on a low-end device,
// stored in the documents folder's asset status file and never changed afterwards.
std::optional<std::string> getTargetImageSuffix();

}  // namespace CMN
