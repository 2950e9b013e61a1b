/*
 * Turns the platform's system events into session metrics and runs the resume functions after a
 * resume. The id of the installed listener is kept per runtime, so enabling twice replaces the
 * listener instead of adding a second one that would count sessions double. The listener holds its
 * own copy of the sink, so the options need not outlive the call.
 */
#include "CMN/KPUtil/SystemEvents.h"

#include <map>
#include <optional>

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Resume.h"
#include "CMN/MetricUtil.h"
#include "platform/core/RuntimeLocal.h"

namespace CMN::KPUtil {
namespace {

struct Listener {
  int id = 0;
};

// One per run of the app; a runtime is one run.
Listener& installed() {
  static platform::RuntimeLocal<Listener> local(
      [](platform::Runtime&) { return std::make_unique<Listener>(); });
  return local.get();
}

}  // namespace

bool reportSystemEvent(const platform::SystemEvent& event, const MetricEventSink& logMetricEvent) {
  static const std::map<std::string, std::optional<std::string>> kSessionEvents = {
      {"applicationStart", "New Session"},
      {"applicationExit", std::nullopt},
      {"applicationSuspend", "End Session"},
      {"applicationResume", "New Session"},
  };
  const auto known = kSessionEvents.find(event.type);
  if (known == kSessionEvents.end()) return false;
  // An exit is known but carries no metric name: nothing is sent, yet the result is still true.
  if (known->second && logMetricEvent) logMetricEvent(*known->second);
  logDebug("system event: " + event.type);
  return true;
}

void enableSystemEventHandling(bool enable, const SystemEventHandlingOptions& options) {
  logDebug(std::string("kpUtil.enableSystemEventHandling ") + (enable ? "true" : "false"));
  auto& runtime = platform::Runtime::current();
  Listener& listener = installed();
  if (listener.id) runtime.removeSystemListener(listener.id);
  // 0 means no listener, so disabling twice removes nothing the second time.
  listener.id = 0;
  if (!enable) return;
  MetricEventSink sink = options.logMetricEvent;
  if (!sink) sink = [](const std::string& name) { MetricUtil::logEvent(name); };
  listener.id = runtime.addSystemListener([sink](const platform::SystemEvent& event) {
    if (reportSystemEvent(event, sink) && event.type == "applicationResume") runResumeFxns();
  });
}

}  // namespace CMN::KPUtil
