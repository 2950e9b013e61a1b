/*
 * Plays whole puzzles: a word is laid out as a row of holes, its letters are scattered around the
 * row, simulated drags fill the holes, and a celebration leads to the completion callback. Letters
 * stay hidden until startPuzzleGamePlay() places and shows them, so the tests that touch them call
 * it first. After the last hole is filled come a wait, the cheering, the spoken word and then the
 * callback, and several tests cut into that chain at a chosen moment. Where a test builds several
 * puzzles, it cleans each before making the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CMN/KPUtil/Resume.h"
#include "PuzzlePlayFixture.h"
#include "platform/audio/Audio.h"

namespace zadozudavu {
namespace {

using namespace test;

std::vector<std::string> lettersOf(const std::vector<std::shared_ptr<PuzzleLetterDecorator>>& letters) {
  std::vector<std::string> out;
  out.reserve(letters.size());
  for (const auto& letter : letters) out.push_back(letter->getLetter());
  return out;
}

TEST_F(PuzzlePlayTest, TwoWordsMakeAnInvisibleSpaceHoleThatCountsAsFilled) {
  const auto game = puzzle("red boat", {.wordArray = kRedBoat});
  const auto& holes = game->getHoleObjs();
  ASSERT_EQ(holes.size(), 8u);
  for (std::size_t i = 0; i < holes.size(); ++i) {
    // wordArrayIdx counts from 1, and the space takes a number as well.
    EXPECT_EQ(holes[i]->wordArrayIdx, static_cast<int>(i) + 1);
    EXPECT_EQ(holes[i]->getLetter(), kRedBoat[i]);
    EXPECT_EQ(holes[i]->isSpace(), i == 3);
  }
  EXPECT_TRUE(holes[3]->isFilled());
  EXPECT_EQ(holes[3]->localBounds().width(), 47);
  // The space gets a hole but no letter, so eight holes face seven letters. Solving works only
  // because the space hole counts as filled from the start.
  EXPECT_EQ(lettersOf(game->getLetterObjs()), (std::vector<std::string>{"r", "e", "d", "b", "o", "a", "t"}));
  game->startPuzzleGamePlay();
  solve(*game);
  EXPECT_TRUE(game->getIsPuzzleCompleted());
  // The callback comes after the wait, the cheering and the word have all run, so the advance
  // spans the three, plus 100 ms to spare.
  rt.advance(PuzzleCelebration::kDelayMs + kCheeringMs + kWordMs + 100);
  EXPECT_EQ(completedAt.size(), 1u);
}

TEST_F(PuzzlePlayTest, WordWithoutALetterArrayIsSplitIntoItsCharacters) {
  const auto game = puzzle("frog");
  std::vector<std::string> holeLetters;
  for (const auto& hole : game->getHoleObjs()) holeLetters.push_back(hole->getLetter());
  EXPECT_EQ(holeLetters, (std::vector<std::string>{"f", "r", "o", "g"}));
  EXPECT_EQ(lettersOf(game->getLetterObjs()), holeLetters);
}

TEST_F(PuzzlePlayTest, ChildrenAreTheHolesThenEachLetterWithItsArrowAndTheLettersWaitHidden) {
  const auto game = puzzle("to");
  // Two holes and two pairs of letter and arrow. With the holes first, unplaced letters are drawn
  // over them.
  ASSERT_EQ(game->numChildren(), 6);
  EXPECT_EQ(game->child(0), game->getHoleObjs()[0]);
  EXPECT_EQ(game->child(1), game->getHoleObjs()[1]);
  EXPECT_EQ(game->child(2), game->getLetterObjs()[0]);
  EXPECT_EQ(game->child(3), game->hintArrows()[0]);
  EXPECT_EQ(game->child(4), game->getLetterObjs()[1]);
  EXPECT_EQ(game->child(5), game->hintArrows()[1]);
  for (const auto& letter : game->getLetterObjs()) {
    EXPECT_EQ(letter->alpha, 0);
    EXPECT_EQ(letter->hintArrow()->child(0)->as<platform::PaintedObject>()->fill,
              (platform::Color{1, 0, 0, 0.7}));
  }
}

TEST_F(PuzzlePlayTest, RowThatFitsIsUnscaledAndOneTooWideShrinksAsAWholeButNotItsGaps) {
  // Hole widths: the glyph plus the rim of 1.5 on each side; a space is 47.
  const std::vector<double> widths = {38, 42, 43, 47, 44, 42, 43, 35};
  double sum = 0;
  for (double w : widths) sum += w;
  struct Case {
    double wordWidth, scale;
  };
  // The widths sum to 334 and the seven gaps of 8 add 56. In 480 the row of 390 fits, so the scale
  // is 1. In 200 only the holes shrink, to (200 - 56) / 334, about 0.431, and the gaps keep their
  // 8.
  const Case cases[] = {{480, 1}, {200, (200 - 7 * 8) / sum}};
  for (const Case& c : cases) {
    const auto game =
        puzzle("red boat", {.wordWidth = c.wordWidth, .wordX = 10, .wordY = -40, .wordArray = kRedBoat});
    EXPECT_NEAR(game->getWordScale(), c.scale, 1e-9) << c.wordWidth;
    const auto& holes = game->getHoleObjs();
    const double rowWidth = c.scale * sum + 7 * 8;
    EXPECT_NEAR(game->wordRowWidth(), rowWidth, 1e-9);
    // The row is centred on wordX, and a hole's x is its centre. Unscaled, the first lies at 10 -
    // 195 + 19 = -166.
    EXPECT_NEAR(holes[0]->x, 10 - rowWidth / 2 + c.scale * widths[0] / 2, 1e-9);
    for (std::size_t i = 0; i + 1 < holes.size(); ++i) {
      // Neighbours are half of each width plus one gap apart, unscaled (38 + 42) / 2 + 8 = 48 for
      // the first two. The extra 0.96 on the holes' own scale does not enter the spacing.
      EXPECT_NEAR(holes[i + 1]->x - holes[i]->x, c.scale * (widths[i] + widths[i + 1]) / 2 + 8, 1e-9) << i;
      EXPECT_EQ(holes[i]->y, -40);
      EXPECT_NEAR(holes[i]->xScale, c.scale * 0.96, 1e-12);
    }
    for (const auto& letter : game->getLetterObjs()) {
      EXPECT_NEAR(letter->xScale, c.scale, 1e-12);
      EXPECT_NEAR(letter->letterScale(), c.scale, 1e-12);
    }
    game->clean();
  }
}

TEST_F(PuzzlePlayTest, TwoOsSayTheirOwnPhonicsWhileBothHolesSayTheLastOnes) {
  const auto game = puzzle("book", {.phonicIdxArray = {1, 2, 1, 1}});
  game->startPuzzleGamePlay();
  const auto& letters = game->getLetterObjs();
  const auto& holes = game->getHoleObjs();
  // Equal letters share their holes, so either "o" may go into either one.
  ASSERT_EQ(letters[1]->holes(), (std::vector<std::shared_ptr<PuzzleHoleDecorator>>{holes[1], holes[2]}));
  const auto sayWhenHeld = [&](const PuzzleLetterDecorator& letter) {
    clearPlayed();
    const platform::Point at = letter.localToContent(0, 0);
    rt.tap(at.x, at.y);
    return played().front();
  };
  // The numbers follow the letter positions: the first "o" has 2 and says the long sound, the
  // second has 1 and says the short one. The holes, shared by both, end up with the sound of the
  // later "o".
  EXPECT_EQ(sayWhenHeld(*letters[1]), "zadozudavu/audio/phonic_o_long.mp3");
  EXPECT_EQ(sayWhenHeld(*letters[2]), "zadozudavu/audio/phonic_o_short.mp3");
  for (const auto& hole : {holes[1], holes[2]}) {
    clearPlayed();
    const platform::Point at = hole->localToContent(0, 0);
    rt.tap(at.x, at.y);
    EXPECT_EQ(played(), std::vector<std::string>{"zadozudavu/audio/phonic_o_short.mp3"});
  }
}

TEST_F(PuzzlePlayTest, PhonicIndexesBeyondTheWordAreIgnored) {
  const auto game =
      puzzle("red boat", {.wordArray = kRedBoat, .phonicIdxArray = {1, 2, 1, 1, 1, 2, 2, 1, 3}});
  EXPECT_FALSE(log.contains("phonicIdx error"));
  clearPlayed();
  // The space uses up a number too, so letter 4, the "o", reads entry 5, and letter 5, the "a",
  // reads entry 6. Both entries are 2, the long sound.
  game->getLetterObjs()[1]->playAudio({"phonic"});
  game->getLetterObjs()[4]->playAudio({"phonic"});
  game->getLetterObjs()[5]->playAudio({"phonic"});
  EXPECT_EQ(played(), (std::vector<std::string>{"zadozudavu/audio/phonic_e_long.mp3",
                                                "zadozudavu/audio/phonic_o_long.mp3",
                                                "zadozudavu/audio/phonic_a_long.mp3"}));
}

TEST_F(PuzzlePlayTest, LettersStartOffTheWordBandApartFromEachOtherAndWithinTheirRanges) {
  const std::vector<AreaToAvoid> avoid = {{-150, -100, 30}};
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    // A fixed seed for each round makes a failing layout repeatable; the seed is printed with most
    // of the checks.
    platform::seedRandom(seed);
    const auto game = puzzle("red boat", {.wordWidth = 300, .wordArray = kRedBoat});
    game->startPuzzleGamePlay({.gameAreasToAvoid = avoid});
    const double s = game->getWordScale(), halfRow = game->wordRowWidth() / 2;
    const auto& letters = game->getLetterObjs();
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const auto& l = *letters[i];
      // Positions are whole numbers drawn in screen coordinates and then shifted by half the
      // screen. Here the scale is (300 - 56) / 334, about 0.73, so 50 * s is 36.5 and x runs from
      // 36 - 240 = -204 to 443 - 240 = 203. No time passes after the start, so floating has not
      // moved the letters yet.
      EXPECT_GE(l.x, std::trunc(50 * s) - 240) << seed;
      EXPECT_LE(l.x, std::trunc(480 - 50 * s) - 240) << seed;
      EXPECT_GE(l.y, std::trunc(50 * s) - 160) << seed;
      EXPECT_LE(l.y, std::trunc(320 - 50 * s) - 160) << seed;
      EXPECT_EQ(l.x, std::round(l.x));
      // The band kept free around the word reaches 50 * s past each end of the row and 100 * s
      // above and below its middle. A letter may be inside one of these limits, but not both.
      const bool inBand = std::abs(l.x) < halfRow + 50 * s && std::abs(l.y) < 100 * s;
      EXPECT_FALSE(inBand) << seed << " letter " << i;
      for (std::size_t j = 0; j < i; ++j) {
        // The spacing is 0.7 of the letter height of 101, so centres are at least 70.7 apart.
        EXPECT_GE(std::hypot(l.x - letters[j]->x, l.y - letters[j]->y), 0.7 * 101)
            << seed << " " << i << "/" << j;
      }
      // The area to avoid is a circle of radius 30 around (-150, -100). Half a letter height is
      // added, so centres stay 80.5 away.
      EXPECT_GE(std::hypot(l.x + 150, l.y + 100), 30 + 0.5 * 101) << seed;
      EXPECT_TRUE(l.isShown());
      EXPECT_LE(std::abs(l.rotation), 45);
    }
    game->clean();
  }
}

TEST_F(PuzzlePlayTest, ALetterThatCannotBePlacedTakesTheHundredthCandidate) {
  // The band covers the whole area, so every candidate fails.
  const ScatterField field{
      .width = 200, .height = 100, .margin = 10, .wordBand = platform::Bounds::of(-1000, -1000, 1000, 1000)};
  platform::seedRandom(3);
  const platform::Point chosen = chooseLetterPosition(field, {}, 101);
  // Seeding again replays the same random numbers. The loop must draw as the placement does, x
  // before y and two per candidate; an extra or swapped draw would make the hundredth candidate
  // differ.
  platform::seedRandom(3);
  platform::Point hundredth;
  for (int i = 0; i < kPlacementAttempts; ++i) {
    hundredth.x = platform::randomInt(10, 190) - 100;
    hundredth.y = platform::randomInt(10, 90) - 50;
  }
  EXPECT_EQ(chosen.x, hundredth.x);
  EXPECT_EQ(chosen.y, hundredth.y);
}

TEST_F(PuzzlePlayTest, StartedLettersFloatWobbleGlanceAndTakeTouches) {
  const auto game = puzzle("to");
  game->startPuzzleGamePlay();
  const auto& t = game->getLetterObjs()[0];
  const double x = t->x, y = t->y;
  rt.advance(1500);
  EXPECT_NE(std::hypot(t->x - x, t->y - y), 0) << "floating";
  EXPECT_NE(t->glyph()->fillEffect()->amplitude, 0) << "wobbling";
  EXPECT_TRUE(t->eyes()[0].pupil->x != 0 || t->eyes()[0].pupil->y != 0) << "glancing";
  // Read after the drift, since a position from before the advance could miss the letter.
  const platform::Point at = t->localToContent(0, 0);
  rt.drag({at, {at.x + 5, at.y}});  // let go away from the holes: it drifts again
  EXPECT_TRUE(log.contains("DEBUG: PuzzlePlayDecorator.touchCallbackFxn() 't' ended playState dropDown"));
  // One start came with the game and the second with the release, because a letter dropped away
  // from the holes begins to float again.
  EXPECT_EQ(log.count("DEBUG: letterDecorator:startFloat() t"), 2);
}

class CleanDuringCelebration : public PuzzlePlayTest, public ::testing::WithParamInterface<double> {};

TEST_P(CleanDuringCelebration, CallsNothingAfterwardsAndFreesEverySound) {
  const auto game = puzzle("to");
  game->startPuzzleGamePlay();
  solve(*game);
  ASSERT_TRUE(game->getIsPuzzleCompleted());
  // The parameter picks the stage that gets interrupted: the wait, the cheering or the spoken
  // word.
  rt.advance(GetParam());
  game->clean();
  EXPECT_EQ(playingCount(), 0);
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
  // Gives any leftover timer or sound ending time to fire. After clean() none may reach the
  // callback.
  rt.advance(5000);
  EXPECT_TRUE(completedAt.empty());
  EXPECT_FALSE(game->isOnStage());
  EXPECT_EQ(rt.timers().activeCount(), 0);
  EXPECT_EQ(rt.transitions().activeCount(), 0);
}

// During the wait, the cheering and the spoken word.
INSTANTIATE_TEST_SUITE_P(Stages, CleanDuringCelebration,
                         ::testing::Values(400.0, PuzzleCelebration::kDelayMs + kCheeringMs / 2.0,
                                           PuzzleCelebration::kDelayMs + kCheeringMs + kWordMs / 2.0));

TEST_F(PuzzlePlayTest, WithoutTheCheeringTheCallbackComesAfterTheWait) {
  // Removed before the puzzle is made, so the cheering is missing from the start. The chain then
  // skips the spoken word too and calls back right after the wait.
  platform::files::remove(platform::files::join(resources, "audio/SFX_KidsCheeringClapping.mp3"));
  const auto game = puzzle("to");
  game->startPuzzleGamePlay();
  solve(*game);
  const double solvedAt = rt.now();
  rt.advance(2000);
  ASSERT_EQ(completedAt.size(), 1u);
  // The tolerance leaves room for the moment within solve() at which the last snap ended.
  EXPECT_NEAR(completedAt[0] - solvedAt, PuzzleCelebration::kDelayMs, 20);
  EXPECT_EQ(timesPlayed(kWordSound), 0);
}

TEST_F(PuzzlePlayTest, CheeringStoppedBeforeItsEndEndsTheChain) {
  const auto game = puzzle("to");
  game->startPuzzleGamePlay();
  solve(*game);
  rt.advance(PuzzleCelebration::kDelayMs + 200);
  // This comes 200 ms into the cheering. A sound that is stopped does not count as finished, so
  // neither the word nor the callback follows.
  platform::audio().stop(0);
  rt.advance(5000);
  EXPECT_TRUE(completedAt.empty());
  EXPECT_EQ(timesPlayed(kWordSound), 0);
}

TEST_F(PuzzlePlayTest, ResumeDuringTheCelebrationStopsEverySoundYetTheCallbackStillComesOnce) {
  std::vector<bool> music;
  const auto game = puzzle("to", {.playBackgroundMusic = [&](bool on) { music.push_back(on); }});
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.addResumeFxn() PuzzlePlayDecorator obj "));
  game->startPuzzleGamePlay();
  solve(*game);
  rt.advance(PuzzleCelebration::kDelayMs + 200);
  // Unlike a plain stop, a resume silences everything and still lets the celebration go on: the
  // word is spoken once and the callback comes once. The music is switched off and then on again.
  CMN::KPUtil::runResumeFxns();
  EXPECT_TRUE(log.contains("DEBUG: puzzlePlayDecorator.onSystemResume()"));
  EXPECT_EQ(music, (std::vector<bool>{false, true}));
  rt.advance(5000);
  EXPECT_EQ(completedAt.size(), 1u);
  EXPECT_EQ(timesPlayed(kWordSound), 1);
  game->clean();
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.removeResumeFxn() PuzzlePlayDecorator id "));
  // Drops the earlier resume line, so the check below sees only what happens after clean() has
  // unregistered the puzzle.
  log.clear();
  CMN::KPUtil::runResumeFxns();
  EXPECT_FALSE(log.contains("onSystemResume"));
}

TEST_F(PuzzlePlayTest, AddedLetterIsANewHiddenLetterForAnEmptyHoleUntilThePuzzleIsDone) {
  const auto game = puzzle("to", {.phonicIdxArray = {1, 2}});
  const auto added = game->addPuzzleLetterObj();
  ASSERT_TRUE(added.added);
  ASSERT_TRUE(added.letter);
  EXPECT_EQ(game->getLetterObjs().size(), 3u);
  EXPECT_EQ(game->getLetterObjs().back(), added.letter);
  EXPECT_EQ(added.letter->alpha, 0);
  EXPECT_EQ(added.letter->xScale, game->getWordScale());
  EXPECT_EQ(added.letter->holes().size(), 1u);
  clearPlayed();
  added.letter->playAudio({"phonic"});
  // The added letter may be either one, so the expected sound depends on which came. An "o" keeps
  // its index of 2 and says the long sound.
  const std::string expected = added.letter->getLetter() == "o" ? "zadozudavu/audio/phonic_o_long.mp3"
                                                                : "zadozudavu/audio/phonic_t.mp3";
  EXPECT_EQ(played(), std::vector<std::string>{expected});

  game->clean();

  const auto solved = puzzle("to");
  solved->startPuzzleGamePlay();
  solve(*solved);
  ASSERT_TRUE(solved->getIsPuzzleCompleted());
  // With every hole filled there is nothing to add a letter for, so the result carries no letter
  // and added is false.
  const auto none = solved->addPuzzleLetterObj();
  EXPECT_FALSE(none.added);
  EXPECT_FALSE(none.letter);
}

TEST_F(PuzzlePlayTest, CleanReleasesHolesThenLettersThenArrowsAndRemovesThePuzzle) {
  const auto game = puzzle("to");
  // A copy of the pointer keeps the arrow alive after the puzzle lets go of it, so its state can
  // still be read.
  const auto arrow = game->hintArrows()[0];
  log.clear();
  game->clean();
  const auto& lines = log.lines();
  // Gives the position of the first matching line, so the comparisons look at when each kind of
  // object starts to be released.
  const auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_LT(at("DEBUG: PuzzlePlayDecorator.clean()"), at("DEBUG: PuzzleHoleDecorator.clean()"));
  EXPECT_LT(at("DEBUG: PuzzleHoleDecorator.clean()"), at("DEBUG: PuzzleLetterDecorator:clean()"));
  EXPECT_LT(at("DEBUG: LetterDecorator.clean() o"), at("DEBUG: LetterDecorator.clean() t"))
      << "last letter first";
  EXPECT_EQ(log.count("DEBUG: HintArrowDecorator.clean()"), 2);
  EXPECT_FALSE(arrow->isOnStage());
  EXPECT_FALSE(game->isOnStage());
  // The puzzle loaded its own sounds and frees them all, unlike a hole, which leaves the handle it
  // was given loaded.
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
  EXPECT_TRUE(game->getLetterObjs().empty());
}

}  // namespace
}  // namespace zadozudavu
