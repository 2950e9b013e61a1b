// The whole story played by autoplay on the virtual clock, as `morglet-dazer --headless --autoplay`
// plays it: from start-up through the shelf, every ghost, letter and clip, to "The" "End". Reports
// the story's own length over the wall time the run took, in "story_time_per_wall_time" (goal: at
// least 100), and the peak resident memory of the process, in "peak_MB" (goal: at most 150).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "CMN/GlobalConfig.h"
#include "app/Autoplay.h"
#include "app/Startup.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/system/FileSystem.h"

namespace {

constexpr double kGiveUpMs = 10 * 60 * 1000;

// VmHWM, the high-water mark of the resident set, in MB; 0 where /proc does not tell.
double peakResidentMB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("VmHWM:")) continue;
    std::istringstream fields(line.substr(6));
    double kB = 0;
    fields >> kB;
    return kB / 1024;
  }
  return 0;
}

struct Played {
  double storyMs = 0, wallMs = 0;
  bool finished = false;
};

Played playWholeStory(std::uint64_t seed) {
  using Clock = std::chrono::steady_clock;
  platform::LogCapture quiet;
  const auto started = Clock::now();
  platform::HeadlessRuntime rt;
  rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
  platform::seedRandom(seed);
  app::Autoplay autoplay(rt, {.seed = seed});
  app::Startup::launch(rt, app::Startup::thisBuild());
  rt.runUntil([&] { return rt.exitRequested(); }, kGiveUpMs);
  Played played{.storyMs = rt.now(),
                .wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count(),
                .finished = autoplay.outcome() == app::Autoplay::Outcome::finished};
  CMN::globals() = {};
  return played;
}

void BM_AutoplayWholeStory(benchmark::State& state) {
  if (!platform::files::exists(MORGLET_RESOURCES_DIR "/story_howtosleep_data.json"))
    return state.SkipWithError("no story under " MORGLET_RESOURCES_DIR);
  double storyMs = 0, wallMs = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const Played played = playWholeStory(seed++);
    if (!played.finished) return state.SkipWithError("the story did not reach The End");
    storyMs += played.storyMs;
    wallMs += played.wallMs;
  }
  state.counters["story_s"] = storyMs / 1000 / static_cast<double>(state.iterations());
  state.counters["story_time_per_wall_time"] = storyMs / wallMs;
  state.counters["peak_MB"] = peakResidentMB();
}

BENCHMARK(BM_AutoplayWholeStory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
