// The whole story played by autoplay on the virtual clock, as `morglet-dazer --headless --autoplay`
// plays it: from start-up through the shelf, every ghost, letter and clip, to "The" "End". Reports
// the story's own length over the wall time the run took, in "story_time_per_wall_time" (goal: at
// least 100), and the peak resident memory of the process, in "peak_MB" (goal: at most 150).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "support/ResidentMemory.h"
#include "support/WholeStory.h"

namespace {

void BM_AutoplayWholeStory(benchmark::State& state) {
  if (!support::haveTheStory()) return state.SkipWithError("no story under " MORGLET_RESOURCES_DIR);
  double storyMs = 0, wallMs = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const support::WholeStory played = support::playWholeStory({.seed = seed++});
    if (!played.finished()) return state.SkipWithError("the story did not reach The End");
    storyMs += played.storyMs;
    wallMs += played.wallMs;
  }
  state.counters["story_s"] = storyMs / 1000 / static_cast<double>(state.iterations());
  state.counters["story_time_per_wall_time"] = storyMs / wallMs;
  state.counters["peak_MB"] = support::peakResidentMB();
}

BENCHMARK(BM_AutoplayWholeStory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
