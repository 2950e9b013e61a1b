#pragma once
#include <optional>
#include <string>

namespace app {

// The leading "major.minor" of a platform version: a run of digits, at most one character of any
// kind, a run of digits, read as a number. "4.4.2" gives 4.4, "10.3.1" 10.3, "7" 7; "4-4" gives none.
std::optional<double> parseOSVersion(const std::string& platformVersion);

}  // namespace app
