#pragma once
#include <string_view>

namespace CMN::KPUtil {

// Whether a name that came from outside (a server's answer, a download list) may become the name
// of one local file: a single path component, not empty, at most kMaxFileNameLength bytes, with no
// "/", "\", NUL or other control character and no leading "." (so neither "." nor ".." nor a
// hidden file).
bool isSafeFileName(std::string_view name);

inline constexpr std::size_t kMaxFileNameLength = 200;

}  // namespace CMN::KPUtil
