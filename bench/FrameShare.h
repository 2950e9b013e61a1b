#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Median.h"
#include "Turns.h"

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

// `frame` and `bareFrame` in turns (see takeTurns). Reports the median turn of each as a percentage
// of a 60 Hz frame ("pct_of_60Hz_frame", "bare_pct_of_60Hz_frame"), the median of the turns'
// ratios ("to_bare"), and the CPU time of this thread in `frame` ("cpu_pct_of_60Hz_frame").
template <class F, class G>
void timeFramesAgainstBare(benchmark::State& state, F frame, G bareFrame) {
  const Turns turns = takeTurns(state, {.framesPerTurn = 4, .warmUpFrames = kWarmUpFrames}, frame, bareFrame);
  const auto share = [](double ms) { return ms / kFrameMs * 100.0; };
  state.counters["pct_of_60Hz_frame"] = share(median(turns.ours));
  state.counters["bare_pct_of_60Hz_frame"] = share(median(turns.bare));
  state.counters["cpu_pct_of_60Hz_frame"] = share(median(turns.cpu));
  state.counters["to_bare"] = median(turns.ratios);
}
