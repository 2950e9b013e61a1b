/*
 * Checks when timers fire by moving the runtime's clock by hand and noting times, frames or
 * counts. A timer is only registered by performWithDelay; its callback runs in a later advance, so
 * the locals it captures by reference must still be alive then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/motion/Timer.h"

using namespace platform;

namespace {

TEST(Timer, FiresAtItsExactDueTimesInsideOneLongAdvance) {
  DeviceRuntime rt;
  std::vector<double> seen;
  timer::performWithDelay(
      10, [&](const TimerEvent& e) { seen.push_back(e.time); }, 3);
  rt.advance(1000);
  // The event carries the time each firing was due, not the end of the advance.
  EXPECT_EQ(seen, (std::vector<double>{10, 20, 30}));
}

TEST(Timer, ChainedTimersKeepExactTime) {
  DeviceRuntime rt;
  std::vector<double> seen;
  std::function<void()> next = [&] {
    seen.push_back(rt.now());
    // The function hands itself on until four times are noted; each delay counts from the firing
    // before, so no lateness adds up.
    if (seen.size() < 4) timer::performWithDelay(25, next);
  };
  timer::performWithDelay(25, next);
  rt.advance(500);
  EXPECT_EQ(seen, (std::vector<double>{25, 50, 75, 100}));
}

TEST(Timer, ZeroAndOneMsTimersFireOnALaterTurnNeverInsideTheCall) {
  for (double delay : {0.0, 1.0}) {
    DeviceRuntime rt;
    int fired = 0;
    rt.advance(16);
    timer::performWithDelay(delay, [&] { ++fired; });
    EXPECT_EQ(fired, 0) << delay;
    rt.advance(rt.frameInterval());
    EXPECT_EQ(fired, 1) << delay;
  }
}

TEST(Timer, ZeroMsTimerMadeInsideAFrameWaitsForTheNextFrame) {
  DeviceRuntime rt;
  std::vector<std::uint64_t> frames;
  timer::performWithDelay(5, [&] {
    frames.push_back(rt.frameCount());
    // Made while a frame is running, this timer is due at once but must wait for the next frame.
    timer::performWithDelay(0, [&] { frames.push_back(rt.frameCount()); });
  });
  rt.advance(100);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST(Timer, CancelledTimerNeverFiresEvenInsideOneLongAdvance) {
  DeviceRuntime rt;
  int fired = 0;
  TimerHandle second;
  // The handle is captured by reference and filled in below, before any time passes. At 10 ms this
  // cancels the timer due at 12.
  timer::performWithDelay(10, [&] { timer::cancel(second); });
  second = timer::performWithDelay(12, [&] { ++fired; });
  rt.advance(1000);
  EXPECT_EQ(fired, 0);
}

TEST(Timer, CallbackCanCancelItselfAndCountsItsFirings) {
  DeviceRuntime rt;
  std::vector<int> counts;
  timer::performWithDelay(
      10,
      [&](const TimerEvent& e) {
        counts.push_back(e.count);
        // Cancelling from inside the callback ends a timer that would otherwise repeat for ever.
        if (e.count == 3) timer::cancel(e.source);
      },
      -1);
  rt.advance(1000);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

TEST(Timer, IterationsZeroAndMinusOneRepeatForEver) {
  for (int iterations : {0, -1}) {
    DeviceRuntime rt;
    int fired = 0;
    timer::performWithDelay(
        100, [&] { ++fired; }, iterations);
    rt.advance(1000);
    // The firing due exactly at 1000 is included: 1000 / 100 = 10.
    EXPECT_EQ(fired, 10) << iterations;
  }
}

TEST(Timer, CancellingUnknownOrFinishedHandlesDoesNothing) {
  DeviceRuntime rt;
  int fired = 0;
  auto h = timer::performWithDelay(10, [&] { ++fired; });
  rt.advance(50);
  timer::cancel(h);
  timer::cancel(h);
  timer::cancel(TimerHandle{12345});
  timer::cancel(TimerHandle{});
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(rt.timers().activeCount(), 0);
}

}  // namespace
