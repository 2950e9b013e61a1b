#pragma once
#include <string_view>

namespace CMN {

// Whether the device model is one known to be too weak for the resolution its screen would get.
bool isLowEndDevice(std::string_view model);

}  // namespace CMN
