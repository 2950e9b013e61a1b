#pragma once
#include <string>
#include <vector>

#include "platform/services/SystemBackend.h"

namespace platform::sdl {

// The system services of a desktop: addresses go to the desktop's opener (xdg-open), the idle
// timer is the screen saver; a desktop has no vibration and no status bar.
class DesktopSystemBackend : public SystemBackend {
 public:
  bool openURL(const std::string& url) override;
  void setIdleTimer(bool enabled) override;
  void vibrate() override {}
  void setStatusBarHidden(bool) override {}
};

// Starts `program` with `args` (no shell sees them) without waiting; false when it cannot start.
bool launchDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace platform::sdl
