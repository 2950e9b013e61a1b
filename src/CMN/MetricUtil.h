#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Network.h"

// Usage reports to KISSmetrics' tracking interface: one profile per device, named events, split
// tests. Every operation does nothing while kLogMetric is not set.
namespace CMN::MetricUtil {

using Properties = std::map<std::string, std::string>;

inline constexpr const char* kMetricFile = "metric.txt";
inline constexpr const char* kSplitTestFile = "splitTest.txt";

// Sends the device's profile, once per installation: again at each launch until the service has
// answered it with a success.
void initializeProfile();
// The listener, when given, receives the answer; by default it is only logged.
void logProfileProperties(const Properties& properties, platform::network::Listener listener = {});
void logEvent(const std::string& eventName, const Properties& properties = {});
// This device's variant of the named test, drawn and kept on first use; none while nothing is sent,
// so that callers run their default behaviour.
std::optional<std::string> runSplitTest(const std::string& testName, const std::vector<std::string>& choices);

}  // namespace CMN::MetricUtil
