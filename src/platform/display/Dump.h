#pragma once
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

// The tree under `root`, one object a line from its describe(), children indented under their group.
std::string dumpTree(const DisplayObject& root);

}  // namespace platform
