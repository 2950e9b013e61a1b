#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// Usage reports to KISSmetrics: one profile per device, named events, split tests. Every operation
// does nothing while kLogMetric is not set.
namespace CMN::MetricUtil {

using Properties = std::map<std::string, std::string>;

// Sends the device's profile, once per installation.
void initializeProfile();
void logEvent(const std::string& eventName, const Properties& properties = {});
// This device's variant of the named test, drawn and kept on first use; none while nothing is sent,
// so that callers run their default behaviour.
std::optional<std::string> runSplitTest(const std::string& testName, const std::vector<std::string>& choices);

}  // namespace CMN::MetricUtil
