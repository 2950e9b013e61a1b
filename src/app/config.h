#pragma once

namespace platform {
class DisplayMetrics;
}

// The content area the app is laid out in: 320 x 480 declared in portrait terms, worked in landscape,
// so 480 wide and 320 high. The platform's display scales it by "letterBox", centred on both axes,
// and picks "@2x" pictures from 1.5 device pixels per content unit.
namespace config {

inline constexpr double kContentWidth = 320;
inline constexpr double kContentHeight = 480;

// Declares the landscape content area to the display.
void apply(platform::DisplayMetrics& display);

}  // namespace config
