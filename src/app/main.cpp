// The app's entry point: reads the command line, makes the runtime and starts the app on it.
#include <cstdio>
#include <string>
#include <variant>

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/system/FileSystem.h"

#ifndef MORGLET_DEFAULT_RESOURCES
#error "MORGLET_DEFAULT_RESOURCES names the resource tree of the build"
#endif

namespace {

constexpr double kDefaultRunForMs = 3000;

int runHeadless(const app::CommandLine& line) {
  platform::HeadlessRuntime runtime(line.dataDir.value_or(app::defaultDataDir()));
  runtime.files().setRoot(platform::Directory::resource, line.resources.value_or(MORGLET_DEFAULT_RESOURCES));
  if (line.seed) platform::seedRandom(*line.seed);
  CMN::GlobalConfig build = app::Startup::thisBuild();
  if (line.debug) build.kIsLoggingDebug = true;
  app::Startup::launch(runtime, build);
  runtime.runUntil([&runtime] { return runtime.exitRequested(); }, line.runFor.value_or(kDefaultRunForMs));
  runtime.systemEvent("applicationExit");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = app::parseCommandLine(argc, argv);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "morglet-dazer: %s\n%s", problem->c_str(), app::usageText().c_str());
    return 2;
  }
  const app::CommandLine& line = std::get<app::CommandLine>(parsed);
  if (line.help) {
    std::fputs(app::usageText().c_str(), stdout);
    return 0;
  }
  if (!line.headless)
    std::fputs("morglet-dazer: the window backend is not built yet; running headless\n", stderr);
  return runHeadless(line);
}
