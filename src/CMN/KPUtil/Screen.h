#pragma once

namespace platform {
class DisplayMetrics;
}

namespace CMN::KPUtil {

// The content area and the visible screen in content units: the content area plus the letterbox
// margins on both sides.
struct ScreenMetrics {
  double W = 0, H = 0;
  double screenWidth = 0, screenHeight = 0;
  // Device pixels across divided by the content units the screen shows across.
  double scaleFactor = 0;
};
ScreenMetrics screenMetrics(const platform::DisplayMetrics& display);

// Sets W, H, kScreenWidth and kScreenHeight from the current runtime's display.
void setScreenGlobals();

// W, H, kScreenWidth and kScreenHeight as the global configuration holds them, each taken from the
// current runtime's display where it is not set.
ScreenMetrics configuredScreen();

}  // namespace CMN::KPUtil
