/*
 * Plays one whole puzzle through touches: for each letter of "otter" the test finds an unplaced
 * creature and a matching hole on the screen, drags one to the other and waits for it to settle.
 * It then moves the simulated clock through the celebration and checks the order of dance,
 * cheering, word sound and the single completion callback. Times are compared with the moment the
 * last letter landed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PuzzlePlayFixture.h"
#include "support/TestRuntime.h"

namespace zadozudavu {
namespace {

using namespace test;

// The child's view: letters and holes are found on the screen, not asked of the game.
class PuzzleScenarioTest : public PuzzlePlayTest {
 protected:
  template <class Owner>
  std::vector<std::shared_ptr<Owner>> shownWithLetter(const std::string& letter) {
    // Dropping what is not shown matters for the repeated "t": the first filled hole has vanished,
    // so the second search finds only the hole still open.
    auto out = rt.findByType<Owner>();
    std::erase_if(out, [&](const auto& o) { return o->getLetter() != letter || !support::isShown(*o); });
    return out;
  }
};

TEST_F(PuzzleScenarioTest, ChildSpellsAFiveLetterWordAndTheStoryHearsOfItOnceAfterTheCheeringAndTheWord) {
  const auto game = puzzle("otter", {.holeOutlineColor = {0.77, 0.29, 0.32, 1},
                                     .holeColor = {0.82, 0.6, 0.87, 1},
                                     .holeHintColor = {0.85, 0.7, 0.51, 1},
                                     .hintArrowColor = {1, 0.84, 0.13, 0.9},
                                     .puzzleBoundary = PuzzleBoundary{-240, 240, -160, 160},
                                     .letterColor = platform::Color{0.2, 0.2, 0.2, 1}});
  rt.advance(600);
  game->startPuzzleGamePlay();
  rt.advance(1000);

  for (const std::string letter : {"o", "t", "t", "e", "r"}) {
    const auto creatures = shownWithLetter<PuzzleLetterDecorator>(letter);
    const auto holes = shownWithLetter<PuzzleHoleDecorator>(letter);
    std::shared_ptr<PuzzleLetterDecorator> free;
    // Creatures already on the board can match the letter too, so only one not yet placed may be
    // dragged.
    for (const auto& c : creatures) {
      if (!c->getIsPlacedOnBoard()) free = c;
    }
    ASSERT_TRUE(free) << letter;
    ASSERT_FALSE(holes.empty()) << letter;
    const platform::Point from = free->localToContent(0, 0);
    const platform::Point to = holes.front()->localToContent(0, 0);
    const platform::Point below = {to.x, to.y + PuzzleLetterDecorator::kLeastLift};
    // The finger passes a quarter and half of the way, as from 0 to 100 by 25 and 50, so the game
    // sees a drag and not one jump.
    rt.drag({from,
             {(3 * from.x + below.x) / 4, (3 * from.y + below.y) / 4},
             {(from.x + below.x) / 2, (from.y + below.y) / 2},
             below});
    EXPECT_TRUE(rt.runUntil([&] { return free->getIsPlacedOnBoard(); }, 1000)) << letter;
    EXPECT_FALSE(support::isShown(*holes.front())) << "the filled hole vanishes under " << letter;
  }
  const double solvedAt = rt.now();
  EXPECT_TRUE(game->getIsPuzzleCompleted());
  EXPECT_TRUE(completedAt.empty());

  // This stops halfway through the cheering, when a callback fired too early would show.
  rt.advance(PuzzleCelebration::kDelayMs + kCheeringMs / 2.0);
  EXPECT_NE(game->getLetterObjs()[0]->xScale, game->getWordScale()) << "the letters dance";
  EXPECT_TRUE(completedAt.empty()) << "not while the children cheer";
  rt.advance(5000);
  ASSERT_EQ(completedAt.size(), 1u);
  // Two frames of slack cover events that can only be noticed on a frame.
  EXPECT_NEAR(completedAt[0] - solvedAt, PuzzleCelebration::kDelayMs + kCheeringMs + kWordMs,
              2 * rt.frameInterval());
  const auto files = played();
  const auto cheering = std::find(files.begin(), files.end(), "audio/SFX_KidsCheeringClapping.mp3");
  ASSERT_NE(cheering, files.end());
  // Searching from the cheering onwards makes this a check of order as well as of presence.
  EXPECT_NE(std::find(cheering, files.end(), kWordSound), files.end()) << "the word after the cheering";
  for (const auto& letter : game->getLetterObjs()) EXPECT_EQ(letter->xScale, game->getWordScale());
  game->clean();
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
}

}  // namespace
}  // namespace zadozudavu
