/*
 * Fixes the rules of the frame loop: what runs in which order, when posted work and system events
 * arrive, and what happens to an exception that leaves a callback. The runtime tests register
 * callbacks first and then move the virtual clock with advance or runUntil, which is when those
 * callbacks run. The last tests cover seeded random numbers, log capture and lifetime guards, and
 * need no runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/motion/Timer.h"

using namespace platform;

namespace {

TEST(Runtime, FrameRunsQueueThenTimersThenFrameListeners) {
  DeviceRuntime rt;
  std::vector<std::string> order;
  rt.advance(20);
  // The three are registered in the reverse of the expected order, so the result cannot come from
  // the order of registration.
  rt.addEnterFrameListener([&](const EnterFrameEvent&) { order.push_back("frame"); });
  timer::performWithDelay(0, [&] { order.push_back("timer"); });
  rt.post([&] { order.push_back("queued"); });
  EXPECT_TRUE(order.empty());  // never inside the call that posted
  rt.advance(rt.frameInterval());
  EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer", "frame"}));
}

// Work runs on frames, not at the exact time asked for: at 34 ms it is too early, and by 54 ms a
// frame at or after 40 has come, less than one frame late.
TEST(Runtime, PostAtRunsOnTheFirstFrameAtOrAfterItsTime) {
  DeviceRuntime rt;
  double ranAt = -1;
  rt.postAt(40, [&] { ranAt = rt.now(); });
  rt.advance(34);
  EXPECT_EQ(ranAt, -1);
  rt.advance(20);
  EXPECT_GE(ranAt, 40);
  EXPECT_LT(ranAt, 40 + rt.frameInterval());
}

TEST(Runtime, FrameListenersAddedOrRemovedWhileRunningAreSafe) {
  DeviceRuntime rt;
  int second = 0, third = 0;
  int secondId = 0;
  rt.addEnterFrameListener([&](const EnterFrameEvent&) {
    // The id is captured by reference because the second listener is added after this one. On the
    // next frame the same id is removed again, which does nothing.
    rt.removeEnterFrameListener(secondId);
    rt.addEnterFrameListener([&](const EnterFrameEvent&) { ++third; });
  });
  secondId = rt.addEnterFrameListener([&](const EnterFrameEvent&) { ++second; });
  rt.advance(rt.frameInterval());
  EXPECT_EQ(second, 0);  // removed before its turn came
  EXPECT_EQ(third, 0);   // added during the frame: starts next frame
  rt.advance(rt.frameInterval());
  // Each frame adds one more listener, so two exist by now, but the one added in this frame has
  // not run yet.
  EXPECT_EQ(third, 1);
}

TEST(Runtime, EscapingExceptionGoesToTheUnhandledErrorListenerAndTheLoopGoesOn) {
  DeviceRuntime rt;
  LogCapture log;
  UnhandledErrorEvent seen;
  rt.setUnhandledErrorListener([&](const UnhandledErrorEvent& e) {
    seen = e;
    // False means the error was not handled, so it is also logged. The timer due at 20 ms still
    // fires after the one at 10 has thrown.
    return false;
  });
  int later = 0;
  timer::performWithDelay(10, [] { throw std::runtime_error("boom"); });
  timer::performWithDelay(20, [&] { ++later; });
  rt.advance(100);
  EXPECT_EQ(seen.errorMessage, "boom");
  EXPECT_NE(seen.stackTrace.find("timer"), std::string::npos);
  EXPECT_TRUE(log.contains("Runtime error: boom"));
  EXPECT_EQ(later, 1);
  EXPECT_EQ(rt.unhandledErrorCount(), 1);
}

TEST(Runtime, HandledErrorIsNotLogged) {
  DeviceRuntime rt;
  LogCapture log;
  // Returning true marks the error as handled and keeps it out of the log.
  rt.setUnhandledErrorListener([](const UnhandledErrorEvent&) { return true; });
  rt.post([] { throw std::runtime_error("quiet"); });
  rt.advance(20);
  EXPECT_FALSE(log.contains("quiet"));
}

// The entry point runs inside start, while applicationStart waits for the next turn, so listeners
// that the entry point adds can still hear it.
TEST(Runtime, ApplicationStartArrivesAfterTheEntryPointReturns) {
  DeviceRuntime rt;
  std::vector<std::string> order;
  rt.addSystemListener([&](const SystemEvent& e) { order.push_back(e.type); });
  rt.start([&] { order.push_back("main"); });
  EXPECT_EQ(order, (std::vector<std::string>{"main"}));
  rt.advance(20);
  EXPECT_EQ(order, (std::vector<std::string>{"main", "applicationStart"}));
}

TEST(Runtime, AdvanceEndsExactlyAtTheAskedTime) {
  DeviceRuntime rt;
  rt.advance(1000);
  EXPECT_DOUBLE_EQ(rt.now(), 1000);
  EXPECT_EQ(rt.frameCount(), 61u);  // 60 whole frames and the rest of the second
  // The condition holds 500 ms into a limit of 1000, so the result is true; the second call runs
  // out its 100 ms and gives false.
  EXPECT_TRUE(rt.runUntil([&] { return rt.now() >= 1500; }, 1000));
  EXPECT_FALSE(rt.runUntil([] { return false; }, 100));
}

// Both bounds are part of the range. With 200 draws from three values, both 1 and 3 are expected
// to turn up, and a range of one value returns that value.
TEST(Random, SeededDrawsRepeatAndStayWithinBothBounds) {
  seedRandom(7);
  std::vector<int> first(200);
  std::ranges::generate(first, [] { return randomInt(1, 3); });
  seedRandom(7);
  std::vector<int> second(200);
  std::ranges::generate(second, [] { return randomInt(1, 3); });
  EXPECT_EQ(first, second);
  EXPECT_NE(std::find(first.begin(), first.end(), 1), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), 3), first.end());
  for (int v : first) EXPECT_TRUE(v >= 1 && v <= 3);
  EXPECT_EQ(randomInt(5, 5), 5);
}

TEST(LogCapture, CollectsLinesAndRestoresThePreviousSink) {
  std::vector<std::string> outer;
  auto previous = setLogSink([&](const std::string& l) { outer.push_back(l); });
  {
    LogCapture capture;
    logLine("inside");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"inside"}));
  }
  logLine("after");
  EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
  // The sink set above refers to the local vector outer, so it must be replaced before the test
  // returns.
  setLogSink(previous);
}

// The guarded functions outlive their owner here. Once it is gone the body is skipped, and a
// callback with a result returns false, the default value of bool.
TEST(Lifetime, GuardedCallbackDoesNothingOnceTheOwnerIsGone) {
  int calls = 0;
  std::function<void()> fn;
  std::function<bool(int)> takes;
  {
    Lifetime owner;
    fn = guard(&owner, [&] { ++calls; });
    takes = guard(&owner, [&](int) { return true; });
    fn();
    EXPECT_TRUE(takes(1));
  }
  fn();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(takes(1));
}

}  // namespace
