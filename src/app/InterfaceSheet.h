#pragma once

namespace app {

// The sprite-sheet module of the app's own interface pictures, which both scenes draw from.
inline constexpr const char* kInterfaceSheet = "morglet_ui_sprites";

}  // namespace app
