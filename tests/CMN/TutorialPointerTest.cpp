/*
 * Checks the two tutorial pointers, a hand that slides or presses and a dark mask with a round
 * hole, by stepping the simulated clock and reading positions, scales and visibility between
 * steps. Times add up within a test, so each rt.advance counts from where the one before it
 * stopped. Both fixtures write the needed pictures, decorate the object and put it on the stage
 * before a motion is started. Completion callbacks are counted rather than flagged, so that a
 * second call would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CMN/CircleHighlighterDecorator.h"
#include "CMN/DecoratorTest.h"
#include "CMN/HintHandDecorator.h"

namespace {

class HintHandTest : public cmn::testing::DecoratorTest {
 protected:
  HintHandTest() {
    writePng("hand.png");
    writePng("hand_pressed.png");
  }
  std::shared_ptr<CMN::HintHandDecorator> makeHand(CMN::HintHandOptions options = {}) {
    auto hand = platform::make<CMN::HintHandDecorator>();
    EXPECT_TRUE(hand->decorate("hand.png", 40, 40, std::move(options)));
    rt.stage().insert(hand);
    return hand;
  }
  // Counts the presses (the hand reaching 0.8) frame by frame over `ms`.
  int countPresses(const CMN::HintHandDecorator& hand, double ms) {
    // A press counts only when the scale passes from above 0.8 to 0.8 or below, so a hand held
    // down over several frames counts once. The small tolerance absorbs rounding in the
    // transition. The clock moves on by about `ms` during the call.
    int presses = 0;
    bool down = false;
    for (double t = 0; t < ms; t += rt.frameInterval()) {
      rt.advance(rt.frameInterval());
      const bool nowDown = hand.hand()->yScale <= 0.8 + 1e-9;
      if (nowDown && !down) ++presses;
      down = nowDown;
    }
    return presses;
  }
};

TEST_F(HintHandTest, SlidingHandMakesThreeSlidesThenHidesAndCompletesOnlyWhenStopped) {
  int completed = 0;
  auto hand = makeHand();
  hand->startSlidingHand(0, {.onComplete = [&] { ++completed; }});
  EXPECT_TRUE(hand->hand()->isVisible);
  rt.advance(200);
  EXPECT_EQ(hand->hand()->x, 30) << "60 units in 400 ms";
  // Now at 1400 ms, past the three slides of 400 ms each.
  rt.advance(1200);
  EXPECT_FALSE(hand->hand()->isVisible);
  EXPECT_EQ(completed, 0);
  // The hand has already hidden itself, but the completion waits for this call; the second stop
  // finds nothing to finish, so the count stays at 1.
  hand->stopSlidingHand();
  hand->stopSlidingHand();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(hand->hand()->x, 0);
}

TEST_F(HintHandTest, ShakingHandSwingsThroughHome) {
  auto hand = makeHand({.imgDeltaX = 100});
  hand->startSlidingHand(0, {.isShaking = true});
  // imgDeltaX puts home at 100, and the swing starts 30 to the right of it. It passes home at 200
  // ms, nears 70 at 390 ms and is almost back at 130 at 790 ms.
  EXPECT_EQ(hand->hand()->x, 130);
  rt.advance(200);
  EXPECT_NEAR(hand->hand()->x, 100, 1e-9);
  rt.advance(190);
  EXPECT_LT(hand->hand()->x, 72) << "on its way to 30 left of home";
  rt.advance(400);
  EXPECT_GT(hand->hand()->x, 125) << "and back";
}

TEST_F(HintHandTest, SlideDirectionFollowsTheAngleWithYDown) {
  auto hand = makeHand();
  // With y pointing down, 90 degrees moves the hand towards larger y. Reaching 15 after 100 ms
  // matches the default pace of 60 units in 400 ms, so a shorter distance takes less time.
  hand->startSlidingHand(90, {.travelDistance = 30});
  rt.advance(100);
  EXPECT_NEAR(hand->hand()->x, 0, 1e-9);
  EXPECT_NEAR(hand->hand()->y, 15, 1e-9);
}

TEST_F(HintHandTest, PointingHandPressesAsOftenAsLastToldAndHides) {
  auto hand = makeHand();
  hand->startPointingHand({.numRepeats = 1, .numPresses = 2});
  // The approach starts 10 to the right of home and 60 below it, and has arrived after 1200 ms.
  EXPECT_EQ(hand->hand()->x, 10);
  EXPECT_EQ(hand->hand()->y, 60);
  rt.advance(1200);
  EXPECT_EQ(hand->hand()->x, 0);
  EXPECT_EQ(hand->hand()->y, 0);
  EXPECT_EQ(countPresses(*hand, 2000), 2);
  EXPECT_FALSE(hand->hand()->isVisible);

  // The same hand is started again without numPresses, so the 2 has to come from the first call.
  hand->startPointingHand({.numRepeats = 1});
  rt.advance(1200);
  EXPECT_EQ(countPresses(*hand, 2000), 2) << "numPresses is kept from the last call";
}

TEST_F(HintHandTest, PressedImageFlashesAfterTheLastPressAndTheNextApproachFollows) {
  auto hand = makeHand({.hintHandPressedImageFileName = "hand_pressed.png"});
  hand->startPointingHand({.numRepeats = 2, .pressDuration = 100});
  // The approach of 1200 ms and the press of 100 ms, then 20 ms into the flash of the pressed
  // picture.
  rt.advance(1200 + 100 + 20);
  EXPECT_FALSE(hand->hand()->isVisible);
  EXPECT_TRUE(hand->pressedHand()->isVisible);
  EXPECT_EQ(hand->pressedHand()->xScale, 0.8);
  rt.advance(120);
  EXPECT_TRUE(hand->hand()->isVisible) << "second approach";
  // At 1440 ms the second approach has barely left its start 60 below home.
  EXPECT_GT(hand->hand()->y, 50);
}

TEST_F(HintHandTest, LoopWaitRestartsTheSlides) {
  auto hand = makeHand();
  hand->startSlidingHand(0, {.numRepeats = 1, .loopWaitDuration = 1000});
  rt.advance(600);
  EXPECT_FALSE(hand->hand()->isVisible);
  // At 1100 ms the hand shows again, sooner than 400 ms of sliding plus a 1000 ms wait would
  // allow, so the wait runs from the start of the slides.
  rt.advance(500);
  EXPECT_TRUE(hand->hand()->isVisible);
}

TEST_F(HintHandTest, CleanStopsEveryMotion) {
  int completed = 0;
  for (const bool sliding : {true, false}) {
    auto hand = makeHand({.hintHandPressedImageFileName = "hand_pressed.png"});
    if (sliding) {
      hand->startSlidingHand(0, {.onComplete = [&] { ++completed; }, .loopWaitDuration = 500});
    } else {
      hand->startPointingHand({.loopWaitDuration = 500});
    }
    // Early enough to catch either motion under way, with the loop still waiting to restart.
    rt.advance(300);
    hand->clean();
    const double x = hand->hand()->x, y = hand->hand()->y;
    rt.advance(5000);
    EXPECT_EQ(hand->hand()->x, x);
    EXPECT_EQ(hand->hand()->y, y);
    EXPECT_EQ(rt.timers().activeCount(), 0);
    EXPECT_EQ(rt.transitions().activeCount(), 0);
  }
  // Only the sliding pass was given a callback, so 1 means that clean() completed it once.
  EXPECT_EQ(completed, 1) << "stopping the sliding hand runs its completion";
}

class SpotlightTest : public cmn::testing::DecoratorTest {
 protected:
  // The mask picture has to exist under this path before decorate() is called.
  SpotlightTest() { writePng("CMN/cmn_images/CMN_Mask_BlackCircle.jpg", 16, 16); }
  std::shared_ptr<CMN::CircleHighlighterDecorator> makeSpotlight() {
    auto spot = platform::make<CMN::CircleHighlighterDecorator>();
    spot->decorate();
    rt.stage().insert(spot);
    return spot;
  }
};

TEST_F(SpotlightTest, SpotlightOpensOnTheCornersShrinksToItsRadiusThenFades) {
  int completed = 0;
  auto spot = makeSpotlight();
  spot->highlight(240, 160, {.onComplete = [&] { ++completed; }});
  // The hole starts wide enough to reach the corners: from the middle of a 480 by 320 screen that
  // is about 288.4 units.
  EXPECT_NEAR(spot->holeRadius(), std::hypot(240, 160), 1e-9);
  EXPECT_TRUE(spot->isHighlighted());
  EXPECT_TRUE(spot->spotlight()->isVisible);
  rt.advance(1000);
  EXPECT_NEAR(spot->holeRadius(), 64, 1e-9);
  // At 2400 ms the fade is nearly over but not done, and completion comes only with its end,
  // before 2550 ms.
  rt.advance(1400);
  EXPECT_EQ(completed, 0);
  EXPECT_LT(spot->spotlight()->alpha, 0.2);
  rt.advance(150);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(spot->isHighlighted());
  EXPECT_FALSE(spot->spotlight()->isVisible);
}

TEST_F(SpotlightTest, RemoveMaskDuringTheShrinkDoesNothing) {
  int removed = 0;
  auto spot = makeSpotlight();
  spot->highlight(100, 100, {.dontAutoRemove = true});
  rt.advance(500);
  // At 500 ms the hole is still shrinking, so the call is dropped along with its callback. The
  // later count of 1 shows that it was not merely put off.
  spot->removeMask(0, [&] { ++removed; });
  EXPECT_EQ(removed, 0);
  EXPECT_TRUE(spot->spotlight()->isVisible);
  rt.advance(600);
  spot->removeMask(0, [&] { ++removed; });
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(spot->isHighlighted());
}

TEST_F(SpotlightTest, DelayHoldsTheHoleOpenAndBadAlphaFallsBackToHalf) {
  int completed = 0;
  auto spot = makeSpotlight();
  spot->highlight(
      50, 50,
      {.radius = 32, .onComplete = [&] { ++completed; }, .delay = 500, .alpha = 3, .dontAutoRemove = true});
  const double start = spot->holeRadius();
  rt.advance(490);
  EXPECT_EQ(spot->holeRadius(), start);
  // The 500 ms delay and the 1000 ms shrink are over at 1590 ms. With dontAutoRemove the
  // completion runs here, at the end of the shrink, and the highlight stays.
  rt.advance(1100);
  EXPECT_NEAR(spot->holeRadius(), 32, 1e-9);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(spot->isHighlighted());
  for (const auto& rect : rt.findByType<platform::Rect>()) EXPECT_EQ(rect->fill.a, 0.502);
}

TEST_F(SpotlightTest, TrackedObjectCarriesTheSpotlight) {
  auto target = platform::newGroup();
  rt.stage().insert(target);
  target->x = 100;
  target->y = 80;
  auto spot = makeSpotlight();
  spot->highlight(120, 90, {.trackObj = target, .dontAutoRemove = true});
  // The point is given in content coordinates and kept relative to the target: 120 - 100 = 20 and
  // 90 - 80 = 10.
  EXPECT_EQ(spot->holeCentre().x, 20);
  EXPECT_EQ(spot->holeCentre().y, 10);
  target->x = 200;
  rt.advance(100);
  EXPECT_EQ(spot->x, 200);
  // The target moved by 100, so the hole went from 120 to 220 on the screen while its own centre
  // stayed at 20.
  EXPECT_EQ(spot->localToContent(spot->holeCentre().x, spot->holeCentre().y).x, 220);
}

TEST_F(SpotlightTest, MoveHighlightCarriesTheHoleToANewPointAndRadius) {
  int moved = 0;
  auto spot = makeSpotlight();
  spot->highlight(100, 100, {.dontAutoRemove = true});
  // The shrink has to finish before the hole is moved.
  rt.advance(1100);
  spot->moveHighlight(200, 150, {.radius = 32, .onComplete = [&] { ++moved; }});
  rt.advance(500);
  // Halfway through a move of 1000 ms, x lies midway between 100 and 200.
  EXPECT_NEAR(spot->holeCentre().x, 150, 1);
  EXPECT_EQ(moved, 0);
  rt.advance(520);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(spot->holeCentre().x, 200);
  EXPECT_EQ(spot->holeCentre().y, 150);
  EXPECT_NEAR(spot->holeRadius(), 32, 1e-9);

  auto idle = makeSpotlight();
  // With nothing highlighted, the call only logs.
  idle->moveHighlight(10, 10);
  EXPECT_TRUE(
      log.contains("DEBUG: CircleHighlighterDecorator - Can't move highlight since there isn't one showing"));
}

TEST_F(SpotlightTest, CleanDuringTheShrinkCallsNothing) {
  int completed = 0;
  auto spot = makeSpotlight();
  spot->highlight(240, 160, {.onComplete = [&] { ++completed; }, .delay = 200});
  // The delay of 200 ms has passed and the shrink is 100 ms in. Unlike the sliding hand, a cleaned
  // spotlight does not run its completion.
  rt.advance(300);
  spot->clean();
  rt.advance(5000);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(rt.transitions().activeCount(), 0);
  EXPECT_EQ(rt.timers().activeCount(), 0);
}

}  // namespace
