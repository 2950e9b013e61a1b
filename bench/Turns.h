#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <vector>

// The milliseconds each frame took in the turns of `ours` and of `bare`, one turn of each per
// iteration, the average frame of a turn each: the ratios turn by turn, and the CPU time of this
// thread in `ours` (where a software GL puts the pixels on threads of its own, that is the drawing
// code's own part).
struct Turns {
  std::vector<double> ours, bare, ratios, cpu;
};

struct TurnOptions {
  int framesPerTurn = 4;
  // Untimed frames of each first: a renderer's first frames compile its shaders and upload its
  // textures, which a running app does once, not per frame.
  int warmUpFrames = 10;
};

// Runs a few frames of `ours`, then as many of `bare`, in turns, so that whatever else the machine
// does at the time weighs on both alike. Each goes first every other turn, so that neither always
// follows the other's frames.
template <class F, class G>
Turns takeTurns(benchmark::State& state, TurnOptions options, F ours, G bare) {
  using Clock = std::chrono::steady_clock;
  const auto threadMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  const auto turn = [&options](auto& run) {
    const auto start = Clock::now();
    for (int i = 0; i < options.framesPerTurn; ++i) run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / options.framesPerTurn;
  };
  for (int i = 0; i < options.warmUpFrames; ++i) ours(), bare();
  Turns turns;
  const auto timeOurs = [&] {
    const double cpu0 = threadMs();
    turns.ours.push_back(turn(ours));
    turns.cpu.push_back((threadMs() - cpu0) / options.framesPerTurn);
  };
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) timeOurs();
    turns.bare.push_back(turn(bare));
    if (!oursFirst) timeOurs();
    turns.ratios.push_back(turns.ours.back() / turns.bare.back());
    oursFirst = !oursFirst;
  }
  return turns;
}
