#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/DeviceRuntime.h"

namespace platform::testing {

// Calls step(realMs since the start) with a short real pause until cond holds or realMs of real
// time have passed.
inline bool untilOnWallClock(const std::function<bool()>& cond, int realMs,
                             const std::function<void(double)>& step) {
  const auto start = std::chrono::steady_clock::now();
  while (!cond()) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms >= realMs) return cond();
    step(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Background threads run on the wall clock while the headless clock only moves when told: turn the
// loop a frame at a time with a short real pause until cond holds or realMs of real time have passed.
inline bool pumpUntil(DeviceRuntime& rt, const std::function<bool()>& cond, int realMs = 5000) {
  return untilOnWallClock(cond, realMs, [&](double) { rt.advance(rt.frameInterval()); });
}

// For tests that show something does not happen: waits until a background worker has nothing left
// (waitUntilIdle is the worker's own, such as network::waitUntilIdle), then turns the loop a few
// frames so that whatever it sent has been delivered.
inline bool drain(DeviceRuntime& rt, const std::function<bool(std::chrono::milliseconds)>& waitUntilIdle) {
  const bool idle = waitUntilIdle(std::chrono::milliseconds(5000));
  for (int frame = 0; frame < 3; ++frame) rt.advance(rt.frameInterval());
  return idle;
}

// Runs frames at the wall-clock time, as a window does, until cond holds or realMs have passed: for
// a backend that works on the wall clock itself.
inline bool runFramesUntil(DeviceRuntime& rt, const std::function<bool()>& cond, int realMs = 5000) {
  return untilOnWallClock(cond, realMs, [&](double ms) { rt.runFrame(ms); });
}

}  // namespace platform::testing
