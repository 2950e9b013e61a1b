/*
 * Scans once from left to right and copies each piece into a string of its own.
 */
#include "CMN/KPUtil/SplitString.h"

namespace CMN::KPUtil {

std::vector<std::string> splitString(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  // An empty separator would be found at 0 again and again without advancing.
  if (separator.empty()) {
    if (!text.empty()) pieces.emplace_back(text);
    return pieces;
  }
  std::size_t from = 0;
  for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
    if (at != 0) pieces.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  if (from < text.size()) pieces.emplace_back(text.substr(from));
  return pieces;
}

}  // namespace CMN::KPUtil
