#include "CMN/KPUtil/SafeName.h"

namespace CMN::KPUtil {
namespace {

// Longer than any file system of ours allows in one component.
constexpr std::size_t kMaxNameLength = 255;

}  // namespace

bool isSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
  for (const unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  }
  // A drive letter would make a path of its own on some systems.
  return name.find(':') == std::string_view::npos;
}

}  // namespace CMN::KPUtil
