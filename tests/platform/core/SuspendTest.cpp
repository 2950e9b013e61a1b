/*
 * Checks what a suspended runtime holds back and what it lets through. Suspend and resume are sent
 * as system events; between them advance moves Unix time but not the runtime's clock, so timers,
 * transitions, frame listeners and posted work stay where they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/display/Group.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"

using namespace platform;

namespace {

TEST(Suspend, TheClockTimersTransitionsAndQueueHoldUntilResumeAndCarryOnWhereTheyWere) {
  DeviceRuntime rt;
  rt.advance(100);
  double firedAt = -1;
  int frames = 0, queued = 0;
  // Started at 100, so it is due at 300. The suspension comes at 200, halfway through the delay.
  timer::performWithDelay(200, [&] { firedAt = rt.now(); });
  auto box = newGroup();
  transition::to(box, {.x = 100.0, .time = 400});
  rt.addEnterFrameListener([&](const EnterFrameEvent&) { ++frames; });
  rt.advance(100);
  const double xAtSuspend = box->x;
  const double unixAtSuspend = rt.unixSeconds();

  rt.systemEvent("applicationSuspend");
  rt.post([&] { ++queued; });
  const int framesAtSuspend = frames;
  rt.advance(5000);
  EXPECT_TRUE(rt.isSuspended());
  EXPECT_EQ(rt.now(), 200);
  EXPECT_EQ(firedAt, -1);
  EXPECT_EQ(box->x, xAtSuspend);
  EXPECT_EQ(frames, framesAtSuspend);
  EXPECT_EQ(queued, 0);
  EXPECT_DOUBLE_EQ(rt.unixSeconds(), unixAtSuspend + 5) << "Unix time is the wall's, and goes on";

  rt.systemEvent("applicationResume");
  // Brings the clock to 299, one short of the timer. Work posted during the suspension has run by
  // then.
  rt.advance(99);
  EXPECT_EQ(firedAt, -1);
  EXPECT_EQ(queued, 1);
  rt.advance(1);
  EXPECT_EQ(firedAt, 300) << "fired after its 200 ms of running time";
  // The transition began at 100 and lasts 400 ms, so at 500 it reaches its target exactly.
  rt.advance(200);
  EXPECT_EQ(box->x, 100);
}

// The first resume is dropped because the runtime starts out running, and so are the repeats.
// Seven events sent leave three delivered.
TEST(Suspend, OnlyAChangeOfStateIsDeliveredAndExitComesOnce) {
  DeviceRuntime rt;
  std::vector<std::string> seen;
  rt.addSystemListener([&](const SystemEvent& e) { seen.push_back(e.type); });
  for (const char* type : {"applicationResume", "applicationSuspend", "applicationSuspend",
                           "applicationResume", "applicationResume", "applicationExit", "applicationExit"})
    rt.systemEvent(type);
  EXPECT_EQ(seen, (std::vector<std::string>{"applicationSuspend", "applicationResume", "applicationExit"}));
}

}  // namespace
