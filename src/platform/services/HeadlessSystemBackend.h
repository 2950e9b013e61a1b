#pragma once
#include <string>
#include <vector>

#include "platform/services/SystemBackend.h"

namespace platform {

// Opens nothing: it keeps what it was asked, for tests to read.
class HeadlessSystemBackend : public SystemBackend {
 public:
  bool openURL(const std::string& url) override;
  void setIdleTimer(bool enabled) override { idleTimerEnabled_ = enabled; }
  void vibrate() override { ++vibrationCount_; }
  void setStatusBarHidden(bool hidden) override { statusBarHidden_ = hidden; }

  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  bool idleTimerEnabled() const { return idleTimerEnabled_; }
  int vibrationCount() const { return vibrationCount_; }
  bool statusBarHidden() const { return statusBarHidden_; }

 private:
  std::vector<std::string> openedURLs_;
  bool idleTimerEnabled_ = true;
  int vibrationCount_ = 0;
  bool statusBarHidden_ = false;
};

// The headless backend of the current runtime's services, or null when another one is installed.
HeadlessSystemBackend* headlessSystem();

}  // namespace platform
