#pragma once

namespace CMN {

// The visible screen in content coordinates. The bottom is the content height minus the screen
// origin's y, as the kit's motions have always measured it.
struct ScreenEdges {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width = 0, height = 0;  // of the visible screen
  double originX = 0, originY = 0;
};

// The current runtime's screen.
ScreenEdges screenEdges();

}  // namespace CMN
