#pragma once
#include "app/StartupServices.h"
#include "platform/core/Runtime.h"

// The app-wide listeners start-up installs; they stay for the life of the process.
namespace app::AppListeners {

// Reports the start, suspension and return of the app as sessions.
void onSystemEvent(const platform::SystemEvent& event, const StartupServices& services);
// Reports the error and answers that it was not handled, so the platform's own handling still runs.
bool unHandledErrorListener(const platform::UnhandledErrorEvent& event, const StartupServices& services);
// One line of memory figures per frame.
void logMemory(const platform::EnterFrameEvent& event);

}  // namespace app::AppListeners
