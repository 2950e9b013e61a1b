/*
 * Moves decorated objects on a headless stage and checks where they are, when they vanish and what
 * is left running afterwards. Each test makes an object, starts a motion and advances the
 * runtime's clock by frames or milliseconds, so results depend on simulated time. Motions that
 * step on each frame share one order of precedence, while others run as timed legs. The last test
 * cleans an object in the middle of each motion and looks for leftover listeners, transitions and
 * timers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "CMN/MovementDecorator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/services/HeadlessSystemBackend.h"

namespace {

// The default 480 x 320 screen has its origin at 0, 0: edges 0, 0, 480, 320.
class MovementTest : public cmn::testing::DecoratorTest {
 protected:
  // A fixed seed makes the random parts of the motions the same on each run.
  MovementTest() { platform::seedRandom(7); }

  // Starts in the middle of the screen unless told otherwise, so a test that isn't about edges has
  // room on all sides. The object is placed after it joins the stage.
  std::shared_ptr<CMN::MovementDecorator> makeObject(double x = 240, double y = 160) {
    auto obj = platform::make<CMN::MovementDecorator>();
    obj->decorate();
    rt.stage().insert(obj);
    obj->x = x;
    obj->y = y;
    return obj;
  }
  void frame() { rt.advance(rt.frameInterval()); }
};

TEST_F(MovementTest, ExplosionVanishesOnlyPastItsEdges) {
  struct Case {
    const char* name;
    double x, y;
    bool noSides;
    bool cleaned;
  };
  // The margin is 150 beyond the screen: 320 + 150 = 470 below, 480 + 150 = 630 on the right, -150
  // on the left. Exactly on the limit stays, one further goes. Without sides only the bottom
  // counts, and its margin grows to 300, so 620 stays and 621 goes.
  const std::vector<Case> cases = {
      {"150 below the bottom", 240, 470, false, false},  {"151 below the bottom", 240, 471, false, true},
      {"151 right of the right", 631, 160, false, true}, {"151 left of the left", -151, 160, false, true},
      {"no sides: far right", 900, 160, true, false},    {"no sides: 300 below", 240, 620, true, false},
      {"no sides: 301 below", 240, 621, true, true},
  };
  for (const auto& c : cases) {
    auto obj = makeObject(c.x, c.y);
    obj->explode({.initDX = 0, .initDY = 0, .hasNoSideBoundaries = c.noSides});
    frame();
    EXPECT_EQ(obj->isCleaned(), c.cleaned) << c.name;
    EXPECT_EQ(obj->parent() != nullptr, !c.cleaned) << c.name;
    // Some cases have already cleaned themselves here, so clean() must also cope with a second
    // call.
    obj->clean();
  }
}

TEST_F(MovementTest, ExplosionWithOnDisappearKeepsTheObjectAndStopsMoving) {
  int disappeared = 0;
  auto obj = makeObject(240, 471);
  // Starts one unit past the limit of 470. x stays at 240 despite a speed of 3, so the object is
  // found to be outside before it is moved, and the second frame must not call back again.
  obj->explode({.initDX = 3, .initDY = 0, .onDisappear = [&] { ++disappeared; }});
  frame();
  frame();
  EXPECT_EQ(disappeared, 1);
  EXPECT_FALSE(obj->isCleaned());
  EXPECT_EQ(obj->x, 240);
}

TEST_F(MovementTest, ExplosionAfterADelayStartsWithItsSound) {
  writeSound("boom.wav", 1000);
  const auto sound = platform::audio().loadSound("boom.wav");
  auto obj = makeObject();
  obj->explode({.initDX = 2, .initDY = 0, .delay = 500, .sound = sound});
  // 10 ms short of the delay, neither the movement nor the sound may have begun; the next 30 ms
  // pass it.
  rt.advance(490);
  EXPECT_EQ(obj->x, 240);
  EXPECT_EQ(platform::audio().playingChannelCount(), 0);
  rt.advance(30);
  EXPECT_GT(obj->x, 240);
  EXPECT_EQ(platform::audio().playingChannelCount(), 1);
  // Cleaning the object also stops the sound its explosion started.
  obj->clean();
  EXPECT_EQ(platform::audio().playingChannelCount(), 0);
}

TEST_F(MovementTest, ExplosionWithATimeLimitVanishesThen) {
  auto obj = makeObject();
  obj->explode({.initDX = 0, .initDY = 0, .cleanUpTimeDelay = 200});
  rt.advance(190);
  EXPECT_FALSE(obj->isCleaned());
  rt.advance(30);
  EXPECT_TRUE(obj->isCleaned());
}

TEST_F(MovementTest, OnlyTheFirstFrameStepInItsOrderMoves) {
  auto obj = makeObject();
  // The explosion has no sideways speed, so any change in x would come from the hover.
  obj->hover({.xVel = 1, .perturbation = 0});
  obj->explode({.initDX = 0, .initDY = 0});
  frame();
  EXPECT_EQ(obj->x, 240) << "the hover must wait behind the explosion";
  obj->clean();

  auto hovering = makeObject();
  // 0.06 units a millisecond for 100 ms gives 240 + 6 = 246. A vibration of up to 50 would disturb
  // both axes, so the exact x and unchanged y show that it waits behind the hover.
  hovering->hover({.xVel = 0.06, .perturbation = 0});
  hovering->vibrate({.maxDelta = 50, .vibrateDeviceOn = false});
  rt.advance(100);
  EXPECT_NEAR(hovering->x, 246, 1e-9);
  EXPECT_EQ(hovering->y, 160);
}

TEST_F(MovementTest, ThrownAwayObjectCallsBackOnEveryFrameOnceShrunkUntilStopped) {
  int calls = 0;
  auto obj = makeObject();
  // Small enough to count as shrunk from the first frame, so the throw never moves the object.
  obj->xScale = 0.01;
  obj->throwAway({.initDX = 1, .initDY = 0, .callback = [&] { ++calls; }});
  frame();
  frame();
  frame();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(obj->x, 240) << "a spent throw only calls back";
  obj->stopThrowAway();
  frame();
  EXPECT_EQ(calls, 3);
}

TEST_F(MovementTest, ThrowAwayFlingsUnderGravityAndSpins) {
  auto obj = makeObject();
  // Position changes before gravity is added: y goes from 160 to 157 at speed -3, then to 154.5 at
  // -2.5. Two frames also give x 2 * 2 = 4 and rotation 2 * 5 = 10.
  obj->throwAway({.initDX = 2, .initDY = -3, .dRotation = 5, .dScale = 0, .dGravity = 0.5});
  frame();
  frame();
  EXPECT_EQ(obj->x, 244);
  EXPECT_DOUBLE_EQ(obj->y, 160 - 3 - 2.5);
  EXPECT_EQ(obj->rotation, 10);
}

TEST_F(MovementTest, HoverIsCleanedOnceOffScreenInItsDirection) {
  auto obj = makeObject(529, 160);
  // At 60 frames a second a frame lasts about 16.7 ms, so this speed is one unit a frame. The
  // object is still there when it reaches 531, 51 past the right edge, and goes on the next frame.
  obj->hover({.xVel = 0.06, .perturbation = 0});
  frame();  // 530
  frame();  // 531
  EXPECT_FALSE(obj->isCleaned());
  frame();
  EXPECT_TRUE(obj->isCleaned());

  auto kept = makeObject(600, 160);
  // One second at this speed would carry it 60 units to 660, but maxX holds it at 610. That is far
  // enough out to be cleaned, were it not for dontCleanWhenNotViewable.
  kept->hover({.xVel = 0.06, .maxX = 610, .perturbation = 0, .dontCleanWhenNotViewable = true});
  rt.advance(1000);
  EXPECT_FALSE(kept->isCleaned());
  EXPECT_EQ(kept->x, 610);
}

TEST_F(MovementTest, HoverFromBouncesOffItsWalls) {
  auto obj = makeObject();
  // One frame covers about 100 units, which would take it from 100 to 200. It must be set exactly
  // on the wall at 120, not left beyond it, and then stay within 0 and 120 however often it
  // overshoots.
  obj->hoverFrom(100, 100, 6000, 0, 0, 0, 120, 200);  // 6 units a millisecond: a wall within a frame
  EXPECT_EQ(obj->x, 100);
  frame();
  EXPECT_EQ(obj->x, 120);
  for (int i = 0; i < 200; ++i) {
    frame();
    ASSERT_GE(obj->x, 0);
    ASSERT_LE(obj->x, 120);
  }
}

TEST_F(MovementTest, VibrationStaysNearItsRestPointAndStopsAfterItsDuration) {
  auto obj = makeObject();
  // The limits for each axis win over maxDelta, so x may stray by 3 and y by 4, not 5. Twenty
  // frames take about 333 ms, inside the 500 ms duration, and the 200 ms after them pass its end.
  obj->vibrate({.maxDelta = 5, .maxDeltaX = 3, .maxDeltaY = 4, .vibrateDuration = 500});
  for (int i = 0; i < 20; ++i) {
    frame();
    ASSERT_LE(std::abs(obj->x - 240), 3);
    ASSERT_LE(std::abs(obj->y - 160), 4);
  }
  EXPECT_GT(platform::headlessSystem()->vibrationCount(), 0);
  rt.advance(200);
  const double x = obj->x, y = obj->y;
  frame();
  EXPECT_EQ(obj->x, x);
  EXPECT_EQ(obj->y, y);
}

TEST_F(MovementTest, FloatSwingsBetweenTheTwoPointsOnItsLine) {
  auto obj = makeObject();
  // The first leg is only half a swing, 20 units from the centre in 300 ms. Later legs go from one
  // end to the other, 40 units from 120 to 80, and so take 600 ms.
  obj->floatAround(100, 100, 20, 0, 300);
  EXPECT_EQ(obj->x, 100);
  rt.advance(300);
  EXPECT_EQ(obj->x, 120);
  rt.advance(600);
  EXPECT_EQ(obj->x, 80);
  rt.advance(600);
  EXPECT_EQ(obj->x, 120);
  obj->stopFloat();
  rt.advance(300);
  EXPECT_EQ(obj->x, 120);
}

TEST_F(MovementTest, BounceWithLoopTwoCompletesAfterTheSecondStretch) {
  int completed = 0;
  auto obj = makeObject();
  // Two loops are four legs of 200 ms, a squash and a stretch each, so 800 ms plus up to a frame
  // between legs. At 780 ms it can't be complete; at 900 ms it must be.
  obj->bounce({.loop = 2, .minYScale = 0.5, .onBounceComplete = [&] { ++completed; }});
  rt.advance(200);
  EXPECT_EQ(obj->yScale, 0.5);
  // Each leg starts on the frame after the one before ends.
  rt.advance(580);
  EXPECT_EQ(completed, 0);
  rt.advance(120);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(obj->yScale, 1);
  rt.advance(1000);
  EXPECT_EQ(completed, 1);
}

TEST_F(MovementTest, StopAfterBounceEndsBeforeTheNextSquash) {
  auto obj = makeObject();
  obj->bounce({.minYScale = 0.5});
  rt.advance(100);
  // Called halfway through the squash, it doesn't freeze the object there: the current squash and
  // stretch run to their end, and yScale is back at 1.
  obj->stopAfterBounce();
  rt.advance(400);
  EXPECT_EQ(obj->yScale, 1);
  rt.advance(200);
  EXPECT_EQ(obj->yScale, 1) << "no squash after the stop";
}

TEST_F(MovementTest, SwayGoesToEachSideInTurn) {
  auto obj = makeObject();
  // The first leg goes from 0 to minAngle and takes the full 200 ms, though it covers half the
  // angle of those that follow.
  obj->sway({.minAngle = -10, .maxAngle = 10, .swayDuration = 200});
  rt.advance(200);
  EXPECT_EQ(obj->rotation, -10);
  rt.advance(200);
  EXPECT_EQ(obj->rotation, 10);
  rt.advance(200);
  EXPECT_EQ(obj->rotation, -10);
}

TEST_F(MovementTest, StopBlinkLeavesTheObjectOnOrOff) {
  for (const bool off : {true, false}) {
    auto obj = makeObject();
    obj->startBlink();
    rt.advance(600);
    obj->stopBlink({.isSetToOff = off});
    // Gives the object time to settle before alpha is read; the 2000 ms after that show that no
    // blink is still pending.
    rt.advance(400);
    EXPECT_EQ(obj->alpha, off ? 0 : 1) << off;
    rt.advance(2000);
    EXPECT_EQ(obj->alpha, off ? 0 : 1) << off;
    obj->clean();
  }
}

TEST_F(MovementTest, EveryMotionStopsWhenItsObjectIsCleanedMidMove) {
  int callbacks = 0;
  const auto count = [&] { ++callbacks; };
  using Start = std::function<void(CMN::MovementDecorator&)>;
  struct Case {
    const char* name;
    Start start;
  };
  // Settings are chosen so that each motion is still under way or waiting at 100 ms. The first
  // explosion covers about six frames of 40 units, from 240 to 480, still short of the limit at
  // 630, and the delayed one has 200 ms left to wait.
  const std::vector<Case> cases = {
      {"explode", [&](auto& o) { o.explode({.initDX = 40, .cleanUpTimeDelay = 500, .onDisappear = count}); }},
      {"delayed explode", [&](auto& o) { o.explode({.initDX = 4, .delay = 300, .onDisappear = count}); }},
      {"throwAway", [&](auto& o) { o.throwAway({.initDX = 40, .callback = count}); }},
      {"hover", [](auto& o) { o.hover({.xVel = 0.5}); }},
      {"hoverFromLeft", [](auto& o) { o.hoverFromLeft(0.5, 0, 320); }},
      {"hoverFrom", [](auto& o) { o.hoverFrom(240, 160, 100, 50, 0, 0, 480, 320); }},
      {"vibrate", [](auto& o) { o.vibrate({.vibrateDuration = 300}); }},
      {"float", [](auto& o) { o.floatAround(240, 160, 50, 1, 200); }},
      {"bounce", [&](auto& o) { o.bounce({.loop = 1, .onBounceComplete = count}); }},
      {"sway", [](auto& o) { o.sway({.minAngle = -5, .maxAngle = 5}); }},
      {"blink", [](auto& o) { o.startBlink(); }},
  };
  // Measured first because the runtime may have listeners of its own; only those a motion adds
  // must be gone. Transitions and timers are compared with zero.
  const int listenersBefore = rt.enterFrameListenerCount();
  for (const auto& c : cases) {
    callbacks = 0;
    auto obj = makeObject();
    c.start(*obj);
    rt.advance(100);
    obj->clean();
    // Taken after clean(), so the values hold whatever state cleaning leaves. The 3000 ms that
    // follow are longer than any delay or duration set above, which gives a forgotten timer the
    // chance to fire and be noticed.
    const double x = obj->x, y = obj->y, rotation = obj->rotation, alpha = obj->alpha, scale = obj->yScale;
    rt.advance(3000);
    EXPECT_EQ(callbacks, 0) << c.name;
    EXPECT_EQ(obj->parent(), nullptr) << c.name;
    EXPECT_EQ(obj->x, x) << c.name;
    EXPECT_EQ(obj->y, y) << c.name;
    EXPECT_EQ(obj->rotation, rotation) << c.name;
    EXPECT_EQ(obj->alpha, alpha) << c.name;
    EXPECT_EQ(obj->yScale, scale) << c.name;
    EXPECT_EQ(rt.enterFrameListenerCount(), listenersBefore) << c.name;
    EXPECT_EQ(rt.transitions().activeCount(), 0) << c.name;
    EXPECT_EQ(rt.timers().activeCount(), 0) << c.name;
  }
}

}  // namespace
