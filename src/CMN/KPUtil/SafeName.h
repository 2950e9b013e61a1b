#pragma once
#include <string_view>

namespace CMN::KPUtil {

// Whether a name from outside data can be used as one file name inside a folder: one path component,
// not "." or "..", without separators or control characters.
bool isSafeFileName(std::string_view name);

}  // namespace CMN::KPUtil
