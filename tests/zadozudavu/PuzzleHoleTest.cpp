/*
 * Checks a letter-shaped hole as the player meets it: the stack of coloured copies it is drawn
 * from, the sound it repeats under a finger, and what filling or cleaning does to both. Each test
 * builds a hole at (200, 150) through the fixture's helper, then drives it with simulated touches
 * or direct calls and reads back its children, its flags, the recorded sounds and the log. The
 * sound starts with a began touch, so the tests that need it playing send that touch first.
 */
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "platform/audio/Audio.h"
#include "platform/display/Image.h"
#include "zadozudavu/PuzzleHoleDecorator.h"

namespace zadozudavu {
namespace {

using namespace test;

const platform::Color kOutline{0.77, 0.29, 0.32, 1};
const platform::Color kFill{0.82, 0.6, 0.87, 1};
const platform::Color kHint{0.85, 0.7, 0.51, 1};

class PuzzleHoleTest : public PuzzleTest {
 protected:
  std::shared_ptr<PuzzleHoleDecorator> hole(const std::string& letter, HoleOptions options = {}) {
    auto made = onStage<PuzzleHoleDecorator>(200, 150);
    // Written over whatever the caller passed, so every test can compare children with these three
    // constants; the remaining options go through untouched.
    options.holeOutlineColor = kOutline;
    options.holeColor = kFill;
    options.holeHintColor = kHint;
    made->decorate(letter, options);
    return made;
  }
  platform::SoundHandle sound() { return platform::audio().loadSound("zadozudavu/audio/phonic_t.mp3"); }
};

TEST_F(PuzzleHoleTest, LetterHoleIsFourOutlineCopiesUnderASmallerFill) {
  const auto t = hole("t");
  ASSERT_EQ(t->numChildren(), 5);
  // The rim is made of full-size copies pushed 1.5 along each axis direction. The fill is the last
  // child, so it covers their middle and leaves only the edges visible.
  const platform::Point shifts[] = {{1.5, 0}, {-1.5, 0}, {0, 1.5}, {0, -1.5}};
  for (int i = 0; i < 4; ++i) {
    const auto copy = t->child(i)->as<platform::PaintedObject>();
    EXPECT_EQ(copy->x, shifts[i].x);
    EXPECT_EQ(copy->y, shifts[i].y);
    EXPECT_EQ(copy->fill, kOutline);
    EXPECT_EQ(copy->xScale, 1);
  }
  const auto fill = t->child(4)->as<platform::PaintedObject>();
  EXPECT_EQ(fill->fill, kFill);
  EXPECT_EQ(fill->xScale, 0.98);
  EXPECT_EQ(t->xScale, PuzzleHoleDecorator::kHoleScale);
  // The glyph is 32 wide, so the copies at -1.5 and 1.5 stretch the bounds to 35. Local bounds
  // leave out the hole's own kHoleScale.
  EXPECT_EQ(t->localBounds().width(), 32 + 3) << "the rim widens the glyph by 1.5 on each side";
  EXPECT_TRUE(t->isActive());
  EXPECT_FALSE(t->isFilled());
  t->showHint();
  EXPECT_EQ(fill->fill, kHint);
  t->hideHint();
  EXPECT_EQ(fill->fill, kFill);
}

TEST_F(PuzzleHoleTest, GlassesAreDrawnInTheOutlineAndFillColoursAndTheFillsAreNotShrunk) {
  const auto w = hole("w");
  ASSERT_EQ(w->numChildren(), 10);
  for (int i = 0; i < 4; ++i) {
    // Letter copies and glasses alternate: copy i is child 2i and its glasses are child 2i + 1,
    // which shares the copy's shift. The fill pair follows as children 8 and 9.
    const auto glasses = std::dynamic_pointer_cast<platform::Image>(w->child(2 * i + 1));
    ASSERT_TRUE(glasses);
    EXPECT_TRUE(glasses->file().path.ends_with("letter_decoration_glasses2.png"));
    EXPECT_EQ(glasses->fill, kOutline);
    EXPECT_EQ(glasses->y, -24 + w->child(2 * i)->y);
    EXPECT_EQ(glasses->x, w->child(2 * i)->x);
  }
  const auto glasses = w->child(9)->as<platform::PaintedObject>();
  EXPECT_EQ(glasses->fill, kFill);
  EXPECT_EQ(glasses->y, -24);
  EXPECT_EQ(glasses->xScale, 1);
  w->showHint();
  EXPECT_EQ(glasses->fill, kHint);
}

TEST_F(PuzzleHoleTest, HoldingAnEmptyHoleRepeatsItsSoundUntilTheFingerLifts) {
  const auto t = hole("t", {.holeAudio = sound()});
  rt.touch(platform::TouchPhase::began, 200, 150);
  EXPECT_TRUE(t->isFocus);
  rt.advance(3 * kPhonicMs);
  rt.touch(platform::TouchPhase::moved, 300, 150);  // off the hole: the focus keeps the touch
  EXPECT_EQ(playingCount(), 1);
  ASSERT_EQ(played().size(), 1u);
  // A loop count of -1 repeats without end, so a single play record covers the three sound lengths
  // that have passed.
  EXPECT_EQ(platform::headlessAudio()->records(platform::AudioRecord::Kind::play)[0].loops, -1);
  rt.touch(platform::TouchPhase::ended, 300, 150);
  EXPECT_FALSE(t->isFocus);
  EXPECT_EQ(playingCount(), 0);
  EXPECT_TRUE(log.contains("DEBUG: puzzleHoleObj:touch() - 't' began isFocus false -1"));
}

TEST_F(PuzzleHoleTest, FilledHoleIsInvisibleSilentAndCallsBackOnce) {
  int filled = 0;
  const auto t = hole("t", {.filledCallbackFxn = [&] { ++filled; }, .holeAudio = sound()});
  rt.touch(platform::TouchPhase::began, 200, 150);
  // Filled while the finger is still down, which is why the playing sound has to be stopped here
  // and not by the lift.
  t->fillHole();
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(playingCount(), 0) << "filling stops the sound";
  EXPECT_EQ(t->alpha, 0);
  EXPECT_FALSE(t->isActive());
  EXPECT_TRUE(t->isFilled());
  // The old touch is ended and its sound forgotten, so the tap below is a fresh touch on a filled
  // hole.
  rt.touch(platform::TouchPhase::ended, 200, 150);
  clearPlayed();
  t->isHitTestable = true;  // reach it although it is invisible
  rt.tap(200, 150);
  EXPECT_TRUE(played().empty());
}

TEST_F(PuzzleHoleTest, SettingTheSoundWhilePlayingStopsItFirst) {
  const auto t = hole("t", {.holeAudio = sound()});
  rt.touch(platform::TouchPhase::began, 200, 150);
  EXPECT_EQ(playingCount(), 1);
  const auto other = platform::audio().loadSound("zadozudavu/audio/phonic_s.mp3");
  // The swap happens during a touch and leaves silence; the new sound is heard only when the next
  // touch begins.
  t->setHoleAudio(other);
  EXPECT_EQ(playingCount(), 0);
  rt.touch(platform::TouchPhase::ended, 200, 150);
  rt.touch(platform::TouchPhase::began, 200, 150);
  EXPECT_EQ(played().back(), "zadozudavu/audio/phonic_s.mp3");
}

TEST_F(PuzzleHoleTest, SpaceIsATransparentGapFilledFromTheStart) {
  // A space has no rim, just one fully transparent child of the given width. Being filled already,
  // it never waits for a letter.
  const auto space = hole(" ", {.space = SpaceSize{47, 100}});
  EXPECT_TRUE(space->isFilled());
  EXPECT_FALSE(space->isActive());
  EXPECT_TRUE(space->isSpace());
  ASSERT_EQ(space->numChildren(), 1);
  EXPECT_EQ(space->localBounds().width(), 47);
  EXPECT_EQ(space->child(0)->as<platform::PaintedObject>()->fill.a, 0);
}

TEST_F(PuzzleHoleTest, CleanStopsTheSoundButNeverFreesIt) {
  const auto handle = sound();
  const auto t = hole("t", {.holeAudio = handle});
  rt.touch(platform::TouchPhase::began, 200, 150);
  t->clean();
  EXPECT_TRUE(log.contains("DEBUG: PuzzleHoleDecorator.clean()"));
  EXPECT_EQ(playingCount(), 0);
  // The handle was loaded by the test and stays loaded after the hole is gone; whoever loaded it
  // must release it.
  EXPECT_EQ(platform::audio().loadedSoundCount(), 1);
  EXPECT_FALSE(t->isOnStage());
  EXPECT_FALSE(t->hasTouchListener());
}

}  // namespace
}  // namespace zadozudavu
