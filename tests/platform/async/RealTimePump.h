#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "platform/headless/HeadlessRuntime.h"

namespace platform::testing {

// Background threads run on the wall clock while the headless clock only moves when told: turn the
// loop a frame at a time with a short real pause until cond holds or realMs of real time have passed.
inline bool pumpUntil(HeadlessRuntime& rt, const std::function<bool()>& cond, int realMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= deadline) return cond();
    rt.advance(rt.frameInterval());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Turns the loop for realMs of real time, for tests that show something does not happen.
inline void pumpFor(HeadlessRuntime& rt, int realMs) {
  pumpUntil(
      rt, [] { return false; }, realMs);
}

}  // namespace platform::testing
