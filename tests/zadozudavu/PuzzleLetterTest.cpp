/*
 * Drives a draggable letter through its states: picked up, raised above the finger, dragged, and
 * then either snapped into a hole or dropped where it is. Holes, letters and arrows share a board
 * whose origin is the screen centre, and the helpers shift touches by (240, 160) to match. Most
 * drags hold the letter 35 below its centre, where no lift is needed, so the letter's y is the
 * finger's y minus 35. Snaps, lifts and hints run on simulated time, so their results are checked
 * after an advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PuzzleFixture.h"
#include "platform/display/PaintedObject.h"
#include "platform/input/Input.h"
#include "zadozudavu/PuzzleLetterDecorator.h"

namespace zadozudavu {

// GoogleTest finds this through the namespace of its argument, so it must stay outside the unnamed
// namespace below. Failures then show a state by name.
void PrintTo(PlayState state, std::ostream* out) {
  *out << (state == PlayState::none ? "none" : playStateName(state));
}

namespace {

using namespace test;
using platform::TouchPhase;
using Holes = std::vector<std::shared_ptr<PuzzleHoleDecorator>>;

// A board centred on the screen, as the puzzle lies, with holes and letters on it. Touches are
// given in the board's coordinates.
class PuzzleLetterTest : public PuzzleTest {
 protected:
  static constexpr double kCentreX = 240, kCentreY = 160;

  std::shared_ptr<platform::Group> board = onStage<platform::Group>(kCentreX, kCentreY);

  std::shared_ptr<PuzzleHoleDecorator> hole(const std::string& letter, double x, double y) {
    auto made = platform::make<PuzzleHoleDecorator>();
    board->insert(made);
    made->decorate(letter);
    made->x = x;
    made->y = y;
    return made;
  }
  std::shared_ptr<PuzzleLetterDecorator> letter(const std::string& text, Holes holes, double x, double y,
                                                PuzzleLetterOptions options = {}) {
    auto made = platform::make<PuzzleLetterDecorator>();
    board->insert(made);
    EXPECT_TRUE(made->decorate(text, std::move(holes), std::move(options)));
    made->x = x;
    made->y = y;
    return made;
  }
  // A hint arrow made on the board, and the arrows handed back.
  PuzzleLetterOptions withArrow(PuzzleLetterOptions options = {}) {
    // The arrow goes onto the same board as the letters, so its position and stacking order can be
    // compared with theirs. Both callbacks capture the fixture.
    options.createHintArrowObj = [this] {
      auto arrow = platform::make<HintArrowDecorator>();
      arrow->decorate();
      board->insert(arrow);
      return arrow;
    };
    // Only records the arrow, which lets a test check that exactly the created one was handed
    // back.
    options.destroyHintArrowObj = [this](const std::shared_ptr<HintArrowDecorator>& arrow) {
      destroyed.push_back(arrow);
    };
    return options;
  }
  void touch(TouchPhase phase, double x, double y, int id = 0) {
    rt.touch(phase, x + kCentreX, y + kCentreY, id);
  }
  // Down at the first point, through the others a frame apart, lifted at the last.
  void drag(const std::vector<platform::Point>& path, int id = 0) {
    std::vector<platform::Point> onScreen;
    onScreen.reserve(path.size());
    for (const auto& p : path) onScreen.push_back({p.x + kCentreX, p.y + kCentreY});
    rt.drag(onScreen, id);
  }

  std::vector<std::shared_ptr<HintArrowDecorator>> destroyed;
};

TEST_F(PuzzleLetterTest, ReleasedJustInsideTheSnapDistanceItFillsTheHoleAndAtItSettles) {
  // The snap limit of 40 is exclusive. With the finger at (39.9, 35) the letter's centre is at
  // (39.9, 0), 39.9 from the hole, and it snaps; at 40.0 it drops and stays.
  for (const double distance : {39.9, 40.0}) {
    auto t = hole("t", 0, 0);
    std::vector<PuzzleLetterDecorator*> placed;
    auto letterT =
        letter("t", {t}, 100, 0,
               {.placedOnBoardCallbackFxn = [&](PuzzleLetterDecorator& l) { placed.push_back(&l); }});
    // Held at its centre, the letter sits 35 above the finger.
    drag({{100, 35}, {distance, 35}});
    if (distance < 40) {
      EXPECT_EQ(letterT->playState(), PlayState::snappingToHole);
      rt.advance(PuzzleLetterDecorator::kSnapMs);
      EXPECT_EQ(letterT->playState(), PlayState::placedOnBoard);
      EXPECT_TRUE(letterT->getIsPlacedOnBoard());
      EXPECT_NEAR(letterT->x, 0, 1e-9);
      EXPECT_NEAR(letterT->y, 0, 1e-9);
      EXPECT_TRUE(t->isFilled());
      EXPECT_EQ(placed, std::vector<PuzzleLetterDecorator*>{letterT.get()});
      EXPECT_EQ(board->indexOf(letterT.get()), 0) << "a placed letter lies behind the holes";
    } else {
      EXPECT_EQ(letterT->playState(), PlayState::dropDown);
      rt.advance(PuzzleLetterDecorator::kLiftMs);
      EXPECT_EQ(letterT->playState(), PlayState::inPlay);
      EXPECT_NEAR(letterT->x, 40, 1e-9) << "it stays where it was dropped";
      EXPECT_FALSE(t->isFilled());
      EXPECT_TRUE(placed.empty());
    }
    // Both are removed so that the second distance starts without a filled hole or a leftover
    // letter under the finger.
    t->clean();
    letterT->clean();
  }
}

TEST_F(PuzzleLetterTest, DraggedOverItsHoleItSnapsInWhileTheFingerIsDownAndIgnoresTheRestOfTheTouch) {
  auto t = hole("t", 0, 0);
  auto letterT = letter("t", {t}, 100, 0);
  touch(TouchPhase::began, 100, 35);
  rt.advance(20);
  touch(TouchPhase::moved, 30, 35);  // the letter is now 30 from the hole
  rt.advance(20);
  touch(TouchPhase::moved, 25, 35);
  EXPECT_EQ(letterT->playState(), PlayState::snappingToHole);
  EXPECT_EQ(played().back(), "zadozudavu/audio/letter_t.mp3") << "it says its name";
  rt.advance(20);
  // The finger runs on to x 200 while the snap is under way. The letter must still land at 0, and
  // the later lift must not turn placedOnBoard into dropDown.
  touch(TouchPhase::moved, 200, 35);
  rt.advance(PuzzleLetterDecorator::kSnapMs);
  EXPECT_EQ(letterT->playState(), PlayState::placedOnBoard);
  EXPECT_NEAR(letterT->x, 0, 1e-9);
  touch(TouchPhase::ended, 200, 35);
  EXPECT_EQ(letterT->playState(), PlayState::placedOnBoard);
  EXPECT_NEAR(letterT->x, 0, 1e-9);
}

TEST_F(PuzzleLetterTest, OfTwoHolesWithItsLetterItFillsTheNearerActiveOne) {
  auto left = hole("t", -60, 0);
  auto right = hole("t", 60, 0);
  auto first = letter("t", {left, right}, 0, 100);
  auto second = letter("t", {left, right}, 100, 100);
  // The letter ends at (50, 0), 10 from the right hole and 110 from the left, so the right one is
  // filled.
  drag({{0, 135}, {50, 35}});
  rt.advance(PuzzleLetterDecorator::kSnapMs);
  EXPECT_TRUE(right->isFilled());
  EXPECT_FALSE(left->isFilled());
  // The second letter lands 5 from the right hole, but that one is no longer active, and the left
  // is 115 away, beyond the snap distance. It therefore drops.
  drag({{100, 135}, {55, 35}});  // onto the filled hole
  EXPECT_EQ(second->playState(), PlayState::dropDown);
  rt.advance(PuzzleLetterDecorator::kLiftMs);
  // Picked up again from where it dropped, the letter is carried to (-50, 0), 10 from the hole
  // that is still empty.
  drag({{55, 35}, {-50, 35}});
  rt.advance(PuzzleLetterDecorator::kSnapMs);
  EXPECT_TRUE(left->isFilled());
  EXPECT_EQ(second->playState(), PlayState::placedOnBoard);
}

TEST_F(PuzzleLetterTest, LetterNeverFillsTheHoleOfAnotherLetter) {
  auto s = hole("s", 0, 0);
  auto t = hole("t", 200, 0);
  auto letterT = letter("t", {t}, 100, 0);
  // The letter ends 5 from the "s" hole, well inside the snap distance, yet only the holes it was
  // given count, and its own is 195 away.
  drag({{100, 35}, {5, 35}});
  EXPECT_EQ(letterT->playState(), PlayState::dropDown);
  EXPECT_FALSE(s->isFilled());
}

TEST_F(PuzzleLetterTest, HintShowsAfterSixSecondsOfHoldingAndAtOnceFromTheThirdPickUp) {
  auto t = hole("t", 0, 0);
  auto letterT = letter("t", {t}, 100, 100, withArrow());
  const auto& arrow = letterT->hintArrow();
  ASSERT_TRUE(arrow);
  // Each hold is sampled at 100 ms, at 100 ms before the hint delay and at 100 ms after it. The
  // first two pick-ups show the hint only in the last sample; the third shows it in all of them.
  for (int pickUp = 1; pickUp <= 3; ++pickUp) {
    touch(TouchPhase::began, 100, 135);
    rt.advance(100);
    EXPECT_EQ(letterT->isHintOn(), pickUp == 3) << "pick-up " << pickUp;
    rt.advance(PuzzleLetterDecorator::kHintDelayMs - 200);
    EXPECT_EQ(letterT->isHintOn(), pickUp == 3) << "pick-up " << pickUp;
    rt.advance(200);
    EXPECT_TRUE(letterT->isHintOn()) << "pick-up " << pickUp;
    EXPECT_TRUE(arrow->isShowing());
    touch(TouchPhase::ended, 100, 135);
    EXPECT_FALSE(letterT->isHintOn());
    EXPECT_FALSE(arrow->isShowing());
    rt.advance(100);
  }
}

TEST_F(PuzzleLetterTest, HintArrowFollowsTheDraggedLetterAndVanishesWhenItIsLetGo) {
  auto t = hole("t", 0, 0);
  auto other = letter("s", {}, -100, 100);
  auto letterT = letter("t", {t}, 200, 0, withArrow({.showHintImmediately = true}));
  const auto arrow = letterT->hintArrow();
  touch(TouchPhase::began, 200, 35);
  EXPECT_TRUE(arrow->isShowing());
  // Being the last child puts the arrow in front. It was created after the letters, and it must
  // still be on top once the drag has begun.
  EXPECT_EQ(board->indexOf(arrow.get()), board->numChildren() - 1) << "above every letter";
  rt.advance(20);
  touch(TouchPhase::moved, 0, 135);  // the letter goes to (0, 100), straight below the hole
  EXPECT_NEAR(arrow->x, 0, 1e-9);
  // The arrow lies on the line from letter to hole, 15 + 42.5 = 57.5 from the letter's centre, so
  // its y is 100 - 57.5 = 42.5. The rotation of -90 points it straight up at the hole.
  EXPECT_NEAR(arrow->y, 100 - (15 + 85 / 2.0), 1e-9);
  EXPECT_NEAR(arrow->rotation, -90, 1e-9);
  EXPECT_NEAR(arrow->alpha, 0.85, 1e-9);
  // The hole's fill is its last child. It takes the hint colour while the letter is held and gets
  // its default colour back on release.
  const auto fill = t->child(t->numChildren() - 1)->as<platform::PaintedObject>();
  EXPECT_EQ(fill->fill, (platform::Color{0.94, 0.9, 0.55, 1})) << "the hole shows its hint colour";
  touch(TouchPhase::ended, 0, 135);
  EXPECT_FALSE(arrow->isShowing());
  EXPECT_EQ(fill->fill, platform::Color{});
  letterT->clean();
  EXPECT_EQ(destroyed, std::vector<std::shared_ptr<HintArrowDecorator>>{arrow});
}

TEST_F(PuzzleLetterTest, BoundaryKeepsTheLetterInsideAndItFollowsTheFingerBackAtOnce) {
  auto letterT = letter("t", {}, 0, 0, {.puzzleBoundary = PuzzleBoundary{-100, 100, -80, 80}});
  touch(TouchPhase::began, 0, 35);
  rt.advance(20);
  touch(TouchPhase::moved, -300, 35);
  // The margins are fractions of the 32 by 101 glyph. At the left edge half the width stays
  // inside, giving -100 + 16 = -84. Further down, the top keeps 0.4 of the height (y -39.6) and
  // the bottom 0.3 (y 49.7).
  EXPECT_NEAR(letterT->x, -100 + 32 * 0.5, 1e-9);
  rt.advance(20);
  touch(TouchPhase::moved, -290, 35);
  // The finger is still far outside, but moving it 10 to the right moves the letter from -84 to
  // -74. A letter tied to the finger's absolute position would stay stuck at the edge until the
  // finger came back.
  EXPECT_NEAR(letterT->x, -74, 1e-9);
  rt.advance(20);
  touch(TouchPhase::moved, -290, -300);
  EXPECT_NEAR(letterT->y, -80 + 101 * 0.4, 1e-9);
  rt.advance(20);
  touch(TouchPhase::moved, -290, 300);
  EXPECT_NEAR(letterT->y, 80 - 101 * 0.3, 1e-9);
  touch(TouchPhase::ended, -290, 300);
}

TEST_F(PuzzleLetterTest, PickedUpLetterRisesUntilItsCentreIsAtLeast35AboveTheFinger) {
  struct Case {
    double fingerBelowCentre, letterY;
  };
  // The letter only ever rises. A finger at -20 needs the centre at -20 - 35 = -55, and one at 10
  // needs -25. At 35 the gap is already enough, and at 50 it is larger, so both leave the letter
  // at 0.
  const Case cases[] = {{-20, -55}, {10, -25}, {35, 0}, {50, 0}};
  for (const Case& c : cases) {
    auto letterT = letter("t", {}, 0, 0, {.randomRotation = 30});
    touch(TouchPhase::began, 0, c.fingerBelowCentre);
    EXPECT_EQ(letterT->playState(), PlayState::focus);
    rt.advance(PuzzleLetterDecorator::kLiftMs);
    EXPECT_NEAR(letterT->y, c.letterY, 1e-9) << c.fingerBelowCentre;
    // The same lift turns the letter upright, whatever tilt randomRotation gave it.
    EXPECT_NEAR(letterT->rotation, 0, 1e-9);
    touch(TouchPhase::ended, 0, c.fingerBelowCentre);
    letterT->clean();
  }
}

TEST_F(PuzzleLetterTest, HeldLetterRepeatsItsPhonicAndDancesUntilLetGo) {
  auto letterT = letter("t", {}, 0, 0);
  touch(TouchPhase::began, 0, 35);
  rt.advance(5 * kPhonicMs);
  // One entry after five sound lengths means the phonic loops instead of being started again.
  EXPECT_EQ(played(), std::vector<std::string>{"zadozudavu/audio/phonic_t.mp3"});
  EXPECT_EQ(playingCount(), 1);
  EXPECT_NE(letterT->xScale, 1) << "crazy while held";
  touch(TouchPhase::ended, 0, 35);
  EXPECT_EQ(playingCount(), 0);
  EXPECT_EQ(letterT->xScale, 1);
}

TEST_F(PuzzleLetterTest, PlacedLetterTouchedAgainSaysItsNameAndStays) {
  auto t = hole("t", 0, 0);
  auto letterT = letter("t", {t}, 100, 0);
  drag({{100, 35}, {10, 35}});
  rt.advance(1000);
  ASSERT_TRUE(letterT->getIsPlacedOnBoard());
  clearPlayed();
  // The placed letter lies behind its hole, but a filled hole is invisible and lets the touch
  // through. The drag reaches the letter, which says its name, not its phonic, and does not follow
  // the finger.
  drag({{0, 0}, {100, 100}});
  EXPECT_EQ(played(), std::vector<std::string>{"zadozudavu/audio/letter_t.mp3"});
  EXPECT_NEAR(letterT->x, 0, 1e-9);
  EXPECT_NEAR(letterT->y, 0, 1e-9);
}

TEST_F(PuzzleLetterTest, DisabledLetterLetsTouchesThroughAndLetsGoOfAHeldTouch) {
  auto pad = platform::newRect(0, 0, 200, 200);
  int padTouches = 0;
  // The pad lies under the letter, counts every touch event that gets past it and claims the event
  // by returning true.
  pad->addTouchListener([&](platform::TouchEvent&) { return ++padTouches > 0; });
  board->insert(pad);
  auto letterT = letter("t", {}, 0, 0);
  touch(TouchPhase::began, 0, 35);
  EXPECT_EQ(letterT->playState(), PlayState::focus);
  // Disabled in the middle of a hold, the letter must drop, fall silent and give up the touch
  // focus at once, without waiting for the lift.
  letterT->respondToTouch(false);
  EXPECT_EQ(letterT->playState(), PlayState::dropDown);
  EXPECT_EQ(playingCount(), 0);
  EXPECT_FALSE(rt.input().focusOf(0));
  touch(TouchPhase::ended, 0, 35);
  rt.advance(100);
  // The lift above no longer belongs to the letter and may reach the pad, so the count is taken
  // here. A tap adds 2, one for began and one for ended.
  const int before = padTouches;
  rt.tap(kCentreX, kCentreY);
  EXPECT_EQ(padTouches, before + 2);
  letterT->respondToTouch(true);
  rt.tap(kCentreX, kCentreY);
  EXPECT_EQ(padTouches, before + 2);
}

TEST_F(PuzzleLetterTest, TwoFingersDragTwoLettersAtOnce) {
  auto s = letter("s", {}, -100, 0);
  auto t = letter("t", {}, 100, 0);
  touch(TouchPhase::began, -100, 35, 1);
  touch(TouchPhase::began, 100, 35, 2);
  rt.advance(100);
  // Each touch id keeps its own letter. Finger 1 moves by (-50, 50) and finger 2 by (50, -50), and
  // each letter moves by just its own finger's amount.
  touch(TouchPhase::moved, -150, 85, 1);
  touch(TouchPhase::moved, 150, -15, 2);
  EXPECT_NEAR(s->x, -150, 1e-9);
  EXPECT_NEAR(s->y, 50, 1e-9);
  EXPECT_NEAR(t->x, 150, 1e-9);
  EXPECT_NEAR(t->y, -50, 1e-9);
  touch(TouchPhase::ended, -150, 85, 1);
  touch(TouchPhase::ended, 150, -15, 2);
  EXPECT_EQ(s->playState(), PlayState::dropDown);
  EXPECT_EQ(t->playState(), PlayState::dropDown);
}

TEST_F(PuzzleLetterTest, TouchAreaIsWideEnoughForAFingerAndReachesBelowDescenders) {
  struct Case {
    std::string letter;
    double margin, width, height, centreY;
  };
  // Width is at least 50, and the margin is added on every side, so "m" is 101 + 2 * 5 = 111 high.
  // Descenders extend the area downwards only: "p" gets 101 + 2 * 4 + 16 = 125, and its centre
  // moves down by half of the 16.
  const std::vector<Case> cases = {{"t", 0, 50, 101, 0},
                                   {"m", 5, 64, 111, 0},
                                   {"i", 0, 50, 101, 0},
                                   {"p", 4, 50, 125, 8},
                                   {"g", 0, 50, 121, 10}};
  for (const auto& c : cases) {
    auto made = letter(c.letter, {}, 0, 0, {.minTouchMargin = c.margin});
    // The touch area is the last child, in front of the glyph, with an alpha just above zero.
    const auto area = std::dynamic_pointer_cast<platform::Rect>(made->child(made->numChildren() - 1));
    ASSERT_TRUE(area) << c.letter;
    EXPECT_EQ(area->rectWidth, c.width) << c.letter;
    EXPECT_EQ(area->rectHeight, c.height) << c.letter;
    EXPECT_EQ(area->y, c.centreY) << c.letter;
    EXPECT_NEAR(area->fill.a, 0.004, 1e-12);
    made->clean();
  }
}

TEST_F(PuzzleLetterTest, FlashRisesAndFallsEveryCycleAndStopsOpaque) {
  auto letterT = letter("t", {}, 0, 0);
  letterT->startFlash();
  EXPECT_EQ(letterT->alpha, 0);
  // A cycle is a 300 ms wait at alpha 0, a rise of 2000 ms and a fall of 2000 ms. The peak is thus
  // at 2300 ms and the end at 4300; another 300 + 1000 reaches the middle of the next rise, 0.5.
  rt.advance(300 + 2000);
  EXPECT_NEAR(letterT->alpha, 1, 0.02);
  rt.advance(2000);
  EXPECT_NEAR(letterT->alpha, 0, 0.02);
  rt.advance(300 + 1000);
  EXPECT_NEAR(letterT->alpha, 0.5, 0.02) << "the next cycle";
  letterT->stopFlash();
  EXPECT_EQ(letterT->alpha, 1);
  letterT->hide({.transitionTime = 100});
  // The fade has only begun, so the letter still counts as shown.
  EXPECT_TRUE(letterT->isShown());
  rt.advance(100);
  EXPECT_EQ(letterT->alpha, 0);
  letterT->show();
  EXPECT_TRUE(letterT->isShown());
}

}  // namespace
}  // namespace zadozudavu
