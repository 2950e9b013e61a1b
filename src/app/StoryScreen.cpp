/*
 * Gathers the layout sizes into one value, taking each from the global configuration where it is
 * set and otherwise from the display or a constant.
 */
#include "app/StoryScreen.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Screen.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"

namespace app {
namespace {
// The sizes start-up gives these fields; the story's pictures are drawn for them.
constexpr double kBorderMargin = 7;
// Used only while the configuration holds no full-bleed size.
constexpr double kFullBleedWidth = 570, kFullBleedHeight = 380;
}  // namespace

StoryScreen StoryScreen::current() {
  const platform::DisplayMetrics& display = platform::Runtime::current().display();
  const CMN::KPUtil::ScreenMetrics metrics = CMN::KPUtil::screenMetrics(display);
  const CMN::GlobalConfig& config = CMN::globals();
  // Each field falls back by itself, so a partly filled configuration mixes with display values.
  // The origin has no configured value and always comes from the display. The result is a
  // snapshot; callers ask again for each layout.
  return {.W = config.W.value_or(metrics.W),
          .H = config.H.value_or(metrics.H),
          .screenWidth = config.kScreenWidth.value_or(metrics.screenWidth),
          .screenHeight = config.kScreenHeight.value_or(metrics.screenHeight),
          .originX = display.screenOriginX(),
          .originY = display.screenOriginY(),
          .borderMargin = config.kScreenBorderMargin.value_or(kBorderMargin),
          .fullBleedWidth = config.kMagicRecipeWidth.value_or(kFullBleedWidth),
          .fullBleedHeight = config.kMagicRecipeHeight.value_or(kFullBleedHeight)};
}

}  // namespace app
