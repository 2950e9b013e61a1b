#pragma once
#include <functional>
#include <string>

#include "platform/core/Runtime.h"

namespace CMN::KPUtil {

using MetricEventSink = std::function<void(const std::string& eventName)>;

// Reports a system event as a session: "New Session" for a start or a resume, "End Session" for a
// suspension, none for an exit, then the debug line "system event: " + type. False for a type it
// does not know, which it leaves alone.
bool reportSystemEvent(const platform::SystemEvent& event, const MetricEventSink& logMetricEvent);

struct SystemEventHandlingOptions {
  MetricEventSink logMetricEvent;  // default: MetricUtil.logEvent
};

// Installs or removes the kit's own system-event listener: it reports each event as a session and,
// on a resume, runs the resume list.
void enableSystemEventHandling(bool enable, const SystemEventHandlingOptions& options = {});

}  // namespace CMN::KPUtil
