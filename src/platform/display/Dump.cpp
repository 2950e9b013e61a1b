/*
 * Walks the display tree depth first, writing each object before its children and siblings in
 * their group's order.
 */
#include "platform/display/Dump.h"

#include <sstream>

#include "platform/display/Group.h"

namespace platform {
namespace {

void dump(const DisplayObject& object, int depth, std::ostream& out) {
  // Two spaces a level: depth 3 starts after six.
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
  object.describe(out);
  out << '\n';
  // Other objects have no children, so the recursion ends at them.
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    for (const auto& child : group->children()) dump(*child, depth + 1, out);
  }
}

}  // namespace

std::string dumpTree(const DisplayObject& root) {
  std::ostringstream out;
  dump(root, 0, out);
  return out.str();
}

}  // namespace platform
