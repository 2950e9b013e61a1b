/*
 * Derives the screen measures from the display, stores them in the global configuration and reads
 * them back. Once stored, the configured values win over the display's, so a changed display shows
 * up only after setScreenGlobals runs again.
 */
#include "CMN/KPUtil/Screen.h"

#include "CMN/GlobalConfig.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"

namespace CMN::KPUtil {

ScreenMetrics screenMetrics(const platform::DisplayMetrics& display) {
  const double w = display.contentWidth();
  const double h = display.contentHeight();
  // The origin is negative where the screen reaches beyond the content: a width of 320 with an
  // origin of -20 gives 320 + 40 = 360.
  return {.W = w,
          .H = h,
          .screenWidth = w - 2 * display.screenOriginX(),
          .screenHeight = h - 2 * display.screenOriginY(),
          .scaleFactor = display.pixelWidth() / display.actualContentWidth()};
}

void setScreenGlobals() {
  const ScreenMetrics metrics = screenMetrics(platform::Runtime::current().display());
  GlobalConfig& config = globals();
  config.W = metrics.W;
  config.H = metrics.H;
  config.kScreenWidth = metrics.screenWidth;
  config.kScreenHeight = metrics.screenHeight;
}

ScreenMetrics configuredScreen() {
  // Starts from the display, which supplies the fallbacks and also scaleFactor, as that has no
  // configured value.
  ScreenMetrics metrics = screenMetrics(platform::Runtime::current().display());
  const GlobalConfig& config = globals();
  metrics.W = config.W.value_or(metrics.W);
  metrics.H = config.H.value_or(metrics.H);
  metrics.screenWidth = config.kScreenWidth.value_or(metrics.screenWidth);
  metrics.screenHeight = config.kScreenHeight.value_or(metrics.screenHeight);
  return metrics;
}

}  // namespace CMN::KPUtil
