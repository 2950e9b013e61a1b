#pragma once
#include "CMN/GlobalConfig.h"
#include "app/StartupServices.h"

namespace platform {
class Runtime;
}

namespace app::Startup {

// What the command line may change about a start.
struct LaunchOptions {
  bool gallery = false;          // open the gallery in place of the story selector
  bool backKeyHandling = false;  // the back key goes back through the back-key stack
};

// The fields this build sets first: version, edition, market, logging switches and debug switches.
CMN::GlobalConfig thisBuild();

// Declares the content area, then runs the start-up sequence as the runtime's entry point.
void launch(platform::Runtime& runtime, const CMN::GlobalConfig& build, const StartupServices& services = {},
            const LaunchOptions& options = {});

// Fills the global configuration from `build`, the device and the edition configuration, counts the
// use, starts analytics, installs the app-wide listeners, may offer the rating question, and asks for
// the first scene. Runs once per start, before the first frame, on the loop's thread.
void run(const CMN::GlobalConfig& build, const StartupServices& services = {},
         const LaunchOptions& options = {});

}  // namespace app::Startup
