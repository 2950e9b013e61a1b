// Plays the whole story headless again and again in one process, reading the resident memory after
// each run. Passes when every run reaches "The" "End" and, once the first runs have filled the
// caches and the allocator's pools, the resident size after each later run stays within 5% of what
// it was after them: a leak or an unbounded cache shows as steady growth from run to run.
// Usage: soak [runs, more than the warm-up; default 8]. Prints one line a run and the verdict.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/ResidentMemory.h"
#include "support/WholeStory.h"

namespace {

// Under AddressSanitizer freed memory waits in a quarantine before it is used again, 256 MB of it
// by default: while that fills, over the first several runs, the resident size grows whatever the
// app does. A quarantine that the first run already fills keeps the checks of late use and leaves
// the growth after the warm-up to the app. ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16";
}

constexpr int kDefaultRuns = 8;
constexpr int kWarmUpRuns = 3;
constexpr double kAllowedGrowth = 0.05;

std::optional<int> runsOf(int argc, char** argv) {
  if (argc < 2) return kDefaultRuns;
  char* end = nullptr;
  const long runs = std::strtol(argv[1], &end, 10);
  if (argc > 2 || *end != '\0' || runs <= kWarmUpRuns || runs > 100000) return std::nullopt;
  return static_cast<int>(runs);
}

// Plays one story and prints its line; false when it did not reach the end.
bool playAndReport(int number, std::vector<double>& residentAfter) {
  const support::WholeStory run = support::playWholeStory({.seed = static_cast<std::uint64_t>(number)});
  residentAfter.push_back(support::residentMB());
  std::printf("run %3d  %7.0f ms  %7.1f MB", number, run.wallMs, residentAfter.back());
  if (!run.finished()) {
    std::printf("  did not reach The End (%s after %s)",
                run.outcome == app::Autoplay::Outcome::stuck ? "stuck" : "still playing",
                run.steps.empty() ? "no step" : run.steps.back().c_str());
  }
  std::printf("\n");
  return run.finished();
}

// The runs after the warm-up, measured against the resident size the warm-up left.
bool staysFlat(const std::vector<double>& residentAfter) {
  const double settled = residentAfter[kWarmUpRuns - 1];
  const double largest = *std::max_element(residentAfter.begin() + kWarmUpRuns, residentAfter.end());
  const double growth = settled > 0 ? (largest - settled) / settled : 0;
  std::printf(
      "first %.1f MB, after the warm-up of %d runs %.1f MB, largest later %.1f MB (%+.1f%%, at most "
      "%+.0f%%)\n",
      residentAfter.front(), kWarmUpRuns, settled, largest, growth * 100, kAllowedGrowth * 100);
  return settled > 0 && growth <= kAllowedGrowth;
}

}  // namespace

int main(int argc, char** argv) {
  // Each line goes out as it is made, also into a pipe, and none is lost if a sanitizer aborts.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::optional<int> runs = runsOf(argc, argv);
  if (!runs) {
    std::fprintf(stderr, "usage: soak [runs, more than %d; default %d]\n", kWarmUpRuns, kDefaultRuns);
    return 2;
  }
  if (!support::haveTheStory()) {
    std::fprintf(stderr, "soak: no story under %s\n", MORGLET_RESOURCES_DIR);
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  std::vector<double> residentAfter;
  residentAfter.reserve(*runs);
  int unfinished = 0;
  for (int number = 1; number <= *runs; ++number) {
    if (!playAndReport(number, residentAfter)) ++unfinished;
  }
  const bool flat = staysFlat(residentAfter);
  std::printf("%d runs in %.1f s\n", *runs, std::chrono::duration<double>(Clock::now() - started).count());
  if (unfinished) std::printf("soak: FAIL: %d of %d runs did not reach The End\n", unfinished, *runs);
  if (!flat) std::printf("soak: FAIL: the resident size grew after the warm-up\n");
  if (unfinished || !flat) return 1;
  std::printf("soak: PASS\n");
  return 0;
}
