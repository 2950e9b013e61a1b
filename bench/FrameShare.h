#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <vector>

#include "Median.h"

constexpr double kFrameMs = 1000.0 / 60.0;
// The first frames of a renderer compile its shaders and upload its textures, which a running app
// does once, not per frame: they run untimed.
constexpr int kWarmUpFrames = 10;

// Runs `frame` once per iteration and reports the wall time of one as a percentage of a 60 Hz frame
// (16.7 ms) in the counter "pct_of_60Hz_frame".
template <class F>
void timeFrames(benchmark::State& state, F frame) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  const auto start = Clock::now();
  for (auto _ : state) frame();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  state.counters["pct_of_60Hz_frame"] = ms / static_cast<double>(state.iterations()) / kFrameMs * 100.0;
}

// Runs a few frames of `frame`, then as many of `bareFrame`, in turns, one turn per iteration, so
// that whatever else the machine does at the time weighs on both alike. Reports the median turn of
// each as a percentage of a 60 Hz frame ("pct_of_60Hz_frame", "bare_pct_of_60Hz_frame"), the median
// of the turns' ratios ("to_bare"), and the CPU time of this thread in `frame`
// ("cpu_pct_of_60Hz_frame"): where a software GL puts the pixels on threads of its own, that is
// the drawing code's own part.
template <class F, class G>
void timeFramesAgainstBare(benchmark::State& state, F frame, G bareFrame) {
  using Clock = std::chrono::steady_clock;
  constexpr int kFramesPerTurn = 4;
  const auto threadMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  // The milliseconds one frame took, on average over a turn.
  const auto turn = [](auto& run) {
    const auto start = Clock::now();
    for (int i = 0; i < kFramesPerTurn; ++i) run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kFramesPerTurn;
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame(), bareFrame();
  std::vector<double> ours, bare, ratios, cpu;
  const auto timeOurs = [&] {
    const double cpu0 = threadMs();
    ours.push_back(turn(frame));
    cpu.push_back((threadMs() - cpu0) / kFramesPerTurn);
  };
  // Each goes first every other turn, so that neither always follows the other's frames.
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) timeOurs();
    bare.push_back(turn(bareFrame));
    if (!oursFirst) timeOurs();
    ratios.push_back(ours.back() / bare.back());
    oursFirst = !oursFirst;
  }
  const auto share = [](double ms) { return ms / kFrameMs * 100.0; };
  state.counters["pct_of_60Hz_frame"] = share(median(ours));
  state.counters["bare_pct_of_60Hz_frame"] = share(median(bare));
  state.counters["cpu_pct_of_60Hz_frame"] = share(median(cpu));
  state.counters["to_bare"] = median(ratios);
}
