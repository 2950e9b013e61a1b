#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CMN/GlobalConfig.h"
#include "PuzzleFixture.h"
#include "zadozudavu/PuzzlePlayDecorator.h"

namespace zadozudavu::test {

inline const std::vector<std::string> kRedBoat = {"r", "e", "d", " ", "b", "o", "a", "t"};
inline constexpr const char* kWordSound = "audio/word.mp3";

// A puzzle laid out as the story scene lays it out: centred on a 480 x 320 screen.
class PuzzlePlayTest : public PuzzleTest {
 protected:
  static constexpr double kCentreX = 240, kCentreY = 160;

  PuzzlePlayTest() {
    CMN::globals().kScreenWidth = 480;
    CMN::globals().kScreenHeight = 320;
    writeSound(kWordSound, kWordMs);
  }

  std::shared_ptr<PuzzlePlayDecorator> puzzle(const std::string& word, PuzzleOptions options = {}) {
    auto made = onStage<PuzzlePlayDecorator>(kCentreX, kCentreY);
    if (!options.puzzleCompletedCallbackFxn)
      options.puzzleCompletedCallbackFxn = [this] { completedAt.push_back(rt.now()); };
    made->decorate(word, kWordSound, std::move(options));
    return made;
  }

  // A finger picks the letter up at its centre and lifts it over the hole.
  void dragInto(const PuzzleLetterDecorator& letter, const PuzzleHoleDecorator& hole) {
    const platform::Point from = letter.localToContent(0, 0);
    const platform::Point to =
        hole.parent()->localToContent(hole.x, hole.y + PuzzleLetterDecorator::kLeastLift);
    rt.drag({from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to});
    rt.advance(PuzzleLetterDecorator::kSnapMs);
  }
  // Every letter into the first of its holes still empty, as a child would.
  void solve(PuzzlePlayDecorator& game) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): keeps the letters while the game ends
    const auto letters = game.getLetterObjs();
    for (const auto& letter : letters) {
      for (const auto& hole : letter->holes()) {
        if (hole->isActive()) {
          dragInto(*letter, *hole);
          break;
        }
      }
    }
  }

  std::vector<double> completedAt;
};

}  // namespace zadozudavu::test
