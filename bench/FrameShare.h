#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

// Runs `frame` once per iteration and reports the wall time of one as a percentage of a 60 Hz frame
// (16.7 ms) in the counter "pct_of_60Hz_frame". A few frames run untimed first: the first frames of
// a renderer compile its shaders and upload its textures, which a running app does once, not per
// frame.
template <class F>
void timeFrames(benchmark::State& state, F frame) {
  using Clock = std::chrono::steady_clock;
  constexpr int kWarmUpFrames = 10;
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  const auto start = Clock::now();
  for (auto _ : state) frame();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  state.counters["pct_of_60Hz_frame"] =
      ms / static_cast<double>(state.iterations()) / (1000.0 / 60.0) * 100.0;
}
