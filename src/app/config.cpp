/*
 * Hands the display the portrait height as its width, giving a content area 480 wide and 320 high.
 */
#include "app/config.h"

#include "platform/display/DisplayMetrics.h"

namespace config {

static_assert(platform::DisplayMetrics::kRetinaThreshold == 1.5,
              "the app's pictures are made for @2x at 1.5");

void apply(platform::DisplayMetrics& display) {
  display.setContentSize(kContentHeight, kContentWidth);
}

}  // namespace config
