#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CMN/GlobalConfig.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/system/FileSystem.h"

#ifndef MORGLET_RESOURCES_DIR
#error "MORGLET_RESOURCES_DIR names the resource tree of the build"
#endif

namespace support {

struct WholeStoryOptions {
  std::uint64_t seed = 1;  // seeds the app's random numbers and picks autoplay's words
  int book = 1;            // the book on the shelf that autoplay opens
  // Runs once start-up has been launched, before the first frame.
  std::function<void(platform::DeviceRuntime&)> onLaunched;
  // Runs once the story is over, while the runtime and its scenes still stand.
  std::function<void(platform::DeviceRuntime&)> onEnded;
};

// What one whole run left behind.
struct WholeStory {
  app::Autoplay::Outcome outcome = app::Autoplay::Outcome::playing;
  bool exitRequested = false;
  double storyMs = 0;  // on the virtual clock
  double wallMs = 0;   // from making the runtime to its end
  std::vector<std::string> steps, words;
  std::vector<std::string> logLines;  // everything logged, kept out of the output

  bool finished() const { return outcome == app::Autoplay::Outcome::finished; }
};

inline bool haveTheStory() {
  return platform::files::exists(MORGLET_RESOURCES_DIR "/story_howtosleep_data.json");
}

// Starts the app on the virtual clock as `morglet-dazer --headless --autoplay --seed N --story B` does, on
// the build's resource tree, and lets autoplay play the story to its end. Each run is a cold start:
// the global configuration start-up filled is cleared again afterwards.
inline WholeStory playWholeStory(const WholeStoryOptions& options = {}) {
  using Clock = std::chrono::steady_clock;
  constexpr double kGiveUpMs = 10 * 60 * 1000;
  const app::CommandLine line;
  WholeStory run;
  platform::LogCapture log;
  const auto started = Clock::now();
  {
    platform::DeviceRuntime rt;
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    platform::seedRandom(options.seed);
    rt.setScreenSize(line.windowWidth, line.windowHeight);
    app::Autoplay autoplay(rt, {.seed = options.seed, .book = options.book});
    app::Startup::launch(rt, app::Startup::thisBuild());
    if (options.onLaunched) options.onLaunched(rt);
    rt.runUntil([&] { return rt.exitRequested(); }, kGiveUpMs);
    run.outcome = autoplay.outcome();
    run.exitRequested = rt.exitRequested();
    run.storyMs = rt.now();
    run.steps = autoplay.steps();
    run.words = autoplay.chosenWords();
    if (options.onEnded) options.onEnded(rt);
    rt.systemEvent("applicationExit");
  }
  run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  run.logLines = log.lines();
  CMN::globals() = {};
  return run;
}

}  // namespace support
