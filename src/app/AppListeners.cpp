/*
 * Forwards platform events to the services and logs handed in at start-up, and writes memory
 * figures to the platform log. The listeners keep no state of their own: what they need arrives
 * with each call or is asked of the platform.
 */
#include "app/AppListeners.h"

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "CMN/KPUtil/SystemEvents.h"
#include "platform/core/Log.h"
#include "platform/services/SystemServices.h"

namespace app::AppListeners {

namespace KPUtil = CMN::KPUtil;

void onSystemEvent(const platform::SystemEvent& event, const StartupServices& services) {
  KPUtil::reportSystemEvent(event, services.logMetricEvent);
}

bool unHandledErrorListener(const platform::UnhandledErrorEvent& event, const StartupServices& services) {
  // The reporting service gets the message and stack trace as separate values, before the debug
  // log joins them into one line.
  services.logErrorMessage(event.errorMessage, event.stackTrace);
  KPUtil::logDebug("unHandledErrorListener() errorMessage: " + event.errorMessage +
                   " stackTrace: " + event.stackTrace);
  return false;
}

// Memory is given back as it is released, so there is nothing to collect before measuring.
void logMemory(const platform::EnterFrameEvent&) {
  const platform::SystemServices& system = platform::services();
  const double heapKB = KPUtil::round(system.memoryInUseKB());
  // The cast keeps the fraction for rounding: 1536 gives 1.5, where integer division would give 1.
  const double textureKB = KPUtil::round(static_cast<double>(system.textureMemoryUsed()) / 1024);
  platform::logLine("MemUsage: " + KPUtil::numberText(heapKB) +
                    " kB\t    TexMem: " + KPUtil::numberText(textureKB) + " kB");
}

}  // namespace app::AppListeners
