#include "CMN/MetricUtil.h"

#include "CMN/KPUtil/Log.h"

// The KISSmetrics requests and the profile and split-test files are not built yet: nothing is sent
// or stored, which is what every operation does while kLogMetric is off.
namespace CMN::MetricUtil {

void initializeProfile() {
  KPUtil::logDebug("metricUtil.initializeProfile()");
}

void logEvent(const std::string&, const Properties&) {}

std::optional<std::string> runSplitTest(const std::string&, const std::vector<std::string>&) {
  return std::nullopt;
}

}  // namespace CMN::MetricUtil
