/*
 * Tests a name byte by byte; bytes from 0x80 up, as in UTF-8 letters, pass.
 */
#include "CMN/KPUtil/SafeFileName.h"

#include <algorithm>

namespace CMN::KPUtil {

bool isSafeFileName(std::string_view name) {
  // The emptiness test must precede front(), which needs a character.
  if (name.empty() || name.size() > kMaxFileNameLength || name.front() == '.') return false;
  return std::none_of(name.begin(), name.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '/' || c == '\\'; });
}

}  // namespace CMN::KPUtil
