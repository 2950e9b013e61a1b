/*
 * Derives the screen's edges from the current runtime's display, afresh on each call.
 */
#include "CMN/ScreenEdges.h"

#include "CMN/KPUtil/Screen.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"

namespace CMN {

ScreenEdges screenEdges() {
  const platform::DisplayMetrics& display = platform::Runtime::current().display();
  const KPUtil::ScreenMetrics metrics = KPUtil::screenMetrics(display);
  const double ox = display.screenOriginX(), oy = display.screenOriginY();
  // With an origin y of -20 and an H of 480, top is -20 and bottom is 480 + 20 = 500.
  return {.left = ox,
          .top = oy,
          .right = ox + metrics.screenWidth,
          .bottom = metrics.H - oy,
          .width = metrics.screenWidth,
          .height = metrics.screenHeight,
          .originX = ox,
          .originY = oy};
}

}  // namespace CMN
