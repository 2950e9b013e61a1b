#pragma once
#include <string>

namespace platform {

// The device side of the system services: what only the device can do. The headless backend
// records each request; the SDL backend hands them to the desktop.
class SystemBackend {
 public:
  virtual ~SystemBackend() = default;
  // Says whether the device could open the address.
  virtual bool openURL(const std::string& url) = 0;
  virtual void setIdleTimer(bool enabled) = 0;
  virtual void vibrate() = 0;
  virtual void setStatusBarHidden(bool hidden) = 0;
};

}  // namespace platform
