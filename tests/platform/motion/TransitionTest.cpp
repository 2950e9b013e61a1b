/*
 * Checks transitions, which move an object's values to their ends over time, and the easing curves
 * that shape the way. A transition is started with a target and the values to change, and then
 * progresses only while advance moves the clock; its completion callback runs inside that advance
 * too. It can be stopped by handle, tag or target, or together with all others. The easing
 * functions are also called directly, with the time so far, the duration, the start value and the
 * change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/display/PaintedObject.h"
#include "platform/motion/Transition.h"

using namespace platform;

namespace {

TEST(Transition, CompletionRunsAfterTheExactEndValuesAreSet) {
  DeviceRuntime rt;
  auto r = newRect(0, 0, 10, 10);
  // Neither value can come from the transition, so -1 would show that the callback did not run.
  double seenX = -1, seenAlpha = -1;
  transition::to(r,
                 {.x = 100.0, .alpha = 0.25, .time = 333, .transition = easing::outExpo, .onComplete = [&] {
                    seenX = r->x, seenAlpha = r->alpha;
                  }});
  rt.advance(1000);
  // Compared exactly: the callback must see the end values themselves, not something the curve has
  // brought close to them.
  EXPECT_EQ(seenX, 100.0);
  EXPECT_EQ(seenAlpha, 0.25);
}

TEST(Transition, CancelLeavesValuesWhereTheyAreAndCallsNothing) {
  struct Case {
    const char* how;
    std::function<void(TransitionHandle)> cancel;
  };
  const std::vector<Case> cases = {
      {"handle", [](TransitionHandle h) { transition::cancel(h); }},
      {"tag", [](TransitionHandle) { transition::cancel(std::string("step1")); }},
      {"all", [](TransitionHandle) { transition::cancelAll(); }},
  };
  for (const auto& c : cases) {
    DeviceRuntime rt;
    auto r = newRect(0, 0, 10, 10);
    bool completed = false;
    auto h = transition::to(
        r, {.x = 100.0, .time = 1000, .tag = "step1", .onComplete = [&] { completed = true; }});
    rt.advance(500);
    c.cancel(h);
    const double where = r->x;
    // Time enough for the transition to finish if it was still running. That the position is above
    // 0 shows it was under way when it was cancelled.
    rt.advance(1000);
    EXPECT_GT(where, 0) << c.how;
    EXPECT_EQ(r->x, where) << c.how;
    EXPECT_FALSE(completed) << c.how;
  }
}

TEST(Transition, CancelByTargetStopsOnlyThatTarget) {
  DeviceRuntime rt;
  auto a = newRect(0, 0, 10, 10), b = newRect(0, 0, 10, 10);
  transition::to(a, {.x = 100.0, .time = 100});
  transition::to(b, {.x = 100.0, .time = 100});
  // The target is told apart by its address; the other rect has the same start and end and must
  // still arrive.
  transition::cancelTarget(a.get());
  rt.advance(200);
  EXPECT_EQ(a->x, 0);
  EXPECT_EQ(b->x, 100);
}

TEST(Transition, CancellingFinishedOrUnknownHandlesAndTagsDoesNothing) {
  DeviceRuntime rt;
  auto r = newRect(0, 0, 10, 10);
  auto done = transition::to(r, {.x = 10.0, .time = 10});
  rt.advance(50);
  transition::cancel(done);
  transition::cancel(TransitionHandle{999});
  transition::cancel(std::string("nobody"));
  transition::cancel(std::string(""));
  auto running = transition::to(r, {.x = 20.0, .time = 100});
  // The old handle must not match the transition started after it, which still has to reach 20.
  transition::cancel(done);
  rt.advance(200);
  EXPECT_EQ(r->x, 20);
  (void)running;
}

TEST(Transition, StartValuesAreTakenWhenTheDelayEnds) {
  DeviceRuntime rt;
  auto r = newRect(0, 0, 10, 10);
  transition::to(r, {.x = 100.0, .time = 100, .delay = 200});
  rt.advance(100);
  r->x = 50;  // moved by someone else during the delay
  rt.advance(150);
  // The run goes from the 50 set during the delay, not from the 0 at the time of the call. At 250
  // ms, with 200 of delay, it is about half done.
  EXPECT_GE(r->x, 50);
  EXPECT_LT(r->x, 100);
  rt.advance(200);
  EXPECT_EQ(r->x, 100);
}

TEST(Transition, DeltaMovesByTheGivenAmounts) {
  DeviceRuntime rt;
  auto r = newRect(30, 40, 10, 10);
  // With delta the values are added to the start: 30 + 10 = 40 and 40 - 40 = 0.
  transition::to(r, {.x = 10.0, .y = -40.0, .time = 100, .delta = true});
  rt.advance(200);
  EXPECT_EQ(r->x, 40);
  EXPECT_EQ(r->y, 0);
}

TEST(Transition, OverlappingTransitionsOnOnePropertyBothRun) {
  DeviceRuntime rt;
  auto r = newRect(0, 0, 10, 10);
  bool firstDone = false;
  transition::to(r, {.x = 100.0, .time = 100, .onComplete = [&] { firstDone = true; }});
  transition::to(r, {.x = -100.0, .time = 300});
  // The first still completes at 100 ms while the second writes the same property; the second runs
  // on to 300 and so has the last word.
  rt.advance(400);
  EXPECT_TRUE(firstDone);
  EXPECT_EQ(r->x, -100);
}

TEST(Transition, TransitionsMadeDuringThePassStartNextFrame) {
  DeviceRuntime rt;
  auto r = newRect(0, 0, 10, 10);
  std::uint64_t completedFrame = 0, secondStartFrame = 0;
  transition::to(r, {.x = 10.0, .time = 0, .onComplete = [&] {
                       completedFrame = rt.frameCount();
                       // Started from a callback while the transitions are being stepped, this one
                       // must not run in the same pass. It takes no time, so it completes in the
                       // very next frame.
                       transition::to(r, {.x = 20.0, .time = 0, .onComplete = [&] {
                                            secondStartFrame = rt.frameCount();
                                          }});
                     }});
  rt.advance(100);
  EXPECT_EQ(secondStartFrame, completedFrame + 1);
}

TEST(Transition, NonDisplayTargetsMoveThroughTheSameInterface) {
  DeviceRuntime rt;
  // A filter is no display object, yet it takes the same call with a value of its own.
  auto filter = std::make_shared<Filter>("filter.wobble");
  transition::to(filter, {.amplitude = 8.0, .time = 100});
  rt.advance(200);
  EXPECT_EQ(filter->amplitude, 8);
}

// Transitions that end or are cancelled between the others, each moving several values, leave the
// others moving their own values on their own curves.
TEST(Transition, TheOthersGoOnWhenSomeEndOrAreCancelled) {
  DeviceRuntime rt;
  const double start = rt.now();
  auto early = newRect(0, 0, 10, 10), late = newRect(0, 0, 10, 10), cancelled = newRect(0, 0, 10, 10),
       last = newRect(0, 0, 10, 10);
  transition::to(early, {.x = 100.0, .y = 50.0, .time = 100});
  transition::to(late, {.xScale = 3.0, .rotation = 90.0, .alpha = 0.0, .time = 400});
  const auto stopped = transition::to(cancelled, {.y = 200.0, .time = 400});
  transition::to(last, {.x = 40.0, .yScale = 2.0, .time = 800});
  // By 200 ms the first transition has ended and the third is about to be cancelled, so the two
  // that remain have lost a neighbour on either side.
  rt.advance(200);
  transition::cancel(stopped);
  const double whereStopped = cancelled->y;
  rt.advance(100);
  // The curves are checked against the time read from the clock. At t = 300 the late rect would
  // have xScale 1 + 2 * 300 / 400 = 2.5 and alpha 0.25, and the last one x = 40 * 300 / 800 = 15.
  const double t = rt.now() - start;
  EXPECT_EQ(early->x, 100);
  EXPECT_EQ(early->y, 50);
  EXPECT_EQ(cancelled->y, whereStopped);
  EXPECT_NEAR(late->xScale, 1 + 2 * t / 400, 1e-9);
  EXPECT_NEAR(late->rotation, 90 * t / 400, 1e-9);
  EXPECT_NEAR(late->alpha, 1 - t / 400, 1e-9);
  EXPECT_NEAR(last->x, 40 * t / 800, 1e-9);
  EXPECT_NEAR(last->yScale, 1 + t / 800, 1e-9);
  rt.advance(1000);
  EXPECT_EQ(late->xScale, 3);
  EXPECT_EQ(late->alpha, 0);
  EXPECT_EQ(last->x, 40);
  EXPECT_EQ(last->yScale, 2);
}

TEST(Transition, TargetThatIsGoneIsDroppedQuietly) {
  DeviceRuntime rt;
  bool completed = false;
  {
    // This is the only owner, so the rect dies at the end of the block. The transition must not
    // keep it alive, and neither moves it nor reports completion afterwards.
    auto r = newRect(0, 0, 10, 10);
    transition::to(r, {.x = 10.0, .time = 100, .onComplete = [&] { completed = true; }});
  }
  rt.advance(200);
  EXPECT_FALSE(completed);
  EXPECT_EQ(rt.transitions().activeCount(), 0);
}

TEST(Easing, CurvesStartAndEndWhereTheyShould) {
  const std::vector<std::pair<const char*, Easing>> curves = {
      {"linear", easing::linear},         {"inOutSine", easing::inOutSine},
      {"outCirc", easing::outCirc},       {"outBack", easing::outBack},
      {"outQuad", easing::outQuad},       {"inOutQuad", easing::inOutQuad},
      {"outElastic", easing::outElastic}, {"inElastic", easing::inElastic},
      {"outBounce", easing::outBounce},   {"outInCubic", easing::outInCubic},
      {"inQuart", easing::inQuart},       {"inOutQuint", easing::inOutQuint}};
  for (const auto& [name, f] : curves) {
    // A start of 5 and a change of 10 make the end 15; an end value passed in place of the change
    // would show up here.
    EXPECT_NEAR(f(0, 100, 5, 10), 5, 1e-9) << name;
    EXPECT_NEAR(f(100, 100, 5, 10), 15, 1e-9) << name;
  }
  EXPECT_NEAR(easing::inExpo(0, 100, 0, 1), 0, 1e-9);
  EXPECT_NEAR(easing::outExpo(100, 100, 0, 1), 1, 1e-9);
  EXPECT_NEAR(easing::inOutQuad(50, 100, 0, 1), 0.5, 1e-9);
  EXPECT_GT(easing::outBack(70, 100, 0, 1), 1.0);  // overshoots before settling
}

TEST(Easing, ContinuousLoopGoesThereAndBack) {
  EXPECT_NEAR(easing::continuousLoop(0, 100, 2, 8), 2, 1e-9);
  // The full change is reached at half time, 2 + 8 = 10, and the end is the start value again.
  // Code that expects the last value to be start plus change cannot use this curve.
  EXPECT_NEAR(easing::continuousLoop(50, 100, 2, 8), 10, 1e-9);
  EXPECT_NEAR(easing::continuousLoop(100, 100, 2, 8), 2, 1e-9);
}

}  // namespace
