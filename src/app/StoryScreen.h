#pragma once

namespace app {

// The story play's layout frame in content units: the content area (W x H), the visible screen and
// the content coordinates of the screen's top-left corner.
struct StoryScreen {
  double W = 0, H = 0;
  double screenWidth = 0, screenHeight = 0;
  double originX = 0, originY = 0;
  double borderMargin = 0;
  double fullBleedWidth = 0, fullBleedHeight = 0;

  // From the global configuration; what start-up has not set yet comes from the display.
  static StoryScreen current();
};

}  // namespace app
