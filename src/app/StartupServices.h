#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CMN/MetricUtil.h"
#include "CMN/ServerUtil.h"
#include "CMN/promote.h"

namespace app {

// The outside services start-up and its listeners report to. Tests stand in for them to see what
// start-up asked of them.
struct StartupServices {
  std::function<void()> initializeProfile = [] { CMN::MetricUtil::initializeProfile(); };
  std::function<void(const std::string& eventName)> logMetricEvent = [](const std::string& eventName) {
    CMN::MetricUtil::logEvent(eventName);
  };
  std::function<std::optional<std::string>(const std::string& testName,
                                           const std::vector<std::string>& choices)>
      runSplitTest = CMN::MetricUtil::runSplitTest;
  std::function<void(const std::string& title, const std::string& message)> offerRating =
      [](const std::string& title, const std::string& message) { CMN::promote::offerRating(title, message); };
  std::function<void(const std::string& message, const std::string& stackTrace)> logErrorMessage =
      CMN::ServerUtil::logErrorMessage;
};

}  // namespace app
