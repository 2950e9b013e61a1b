/*
 * Puts words on offer in a scene with a single blank and checks which ghosts GhostWordChoice
 * brings in, which error lines it logs, and what a touch does. The fixture supplies the layers,
 * sounds, particles and a one-picture word sheet; a test calls offer() before present(), then
 * inspects the ghosts, the log and the filled count.
 */
#include "app/GhostWordChoice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CMN/DecoratorTest.h"
#include "CMN/MediaFixtures.h"
#include "platform/display/Group.h"

namespace {

using app::GhostWordChoice;
using app::SceneRecord;
using app::TextSegment;
using app::WordChoice;

// A word choice on its own layers, with a scene of one blank whose words the test picks, and a word
// sheet "words" holding the picture "cat" only.
class GhostWordChoiceTest : public cmn::testing::DecoratorTest {
 protected:
  GhostWordChoiceTest() {
    writeResource("words.json", cmn::testing::sheetModuleJson({{"cat", 8, 8}}, 8, 8));
    writePng("words.png", 8, 8);
    scene.ghostSprites = "words";
  }
  // Each word serves as both the text and the picture name, and the scene's previous blanks are
  // replaced.
  void offer(std::initializer_list<const char*> words) {
    TextSegment blank{.isBlank = true};
    for (const char* word : words) blank.blankChoiceData.push_back(WordChoice{.text = word, .image = word});
    scene.textData = {blank};
  }
  bool present() { return choice.presentBlank(scene, 1, {}); }

  SceneRecord scene;
  app::SceneSound entrance, touch, spell;
  platform::particles::ParticleSystem particles;
  int filled = 0;
  // Declared last, so the sounds and particles handed to it, and the counter its callback raises,
  // exist before it and are destroyed after it.
  GhostWordChoice choice{{.playLayer = platform::newGroup(),
                          .puzzleLayer = platform::newGroup(),
                          .ghostEntrance = entrance,
                          .ghostTouch = touch,
                          .magicSpell = spell,
                          .particles = particles,
                          .onBlankFilled = [this] { ++filled; }}};
};

TEST_F(GhostWordChoiceTest, MoreWordsThanGhostPlacesBringsInTheFirstThreeWithAnErrorLine) {
  offer({"cat", "cat", "cat", "cat"});
  ASSERT_TRUE(present());
  EXPECT_EQ(choice.ghosts().size(), 3u);
  EXPECT_TRUE(
      log.contains("ERROR: GhostWordChoice.presentBlank() a blank offers more words than there are "
                   "ghost places"));
}

TEST_F(GhostWordChoiceTest, AWordWithoutItsPictureStillGetsItsGhostWithAnErrorLine) {
  offer({"cat", "dog"});
  ASSERT_TRUE(present());
  EXPECT_EQ(choice.ghosts().size(), 2u);
  EXPECT_TRUE(log.contains("ERROR: GhostWordChoice.makeGhost() no word picture dog in words"));
  // Only the missing picture is reported; the word that has one stays out of the log.
  EXPECT_FALSE(log.contains("no word picture cat"));
}

TEST_F(GhostWordChoiceTest, ATouchedGhostWhoseWordLeftTheBlankChoosesNothing) {
  CMN::globals().kSkipPuzzlePlay = true;
  offer({"cat"});
  ASSERT_TRUE(present());
  // The word changes after the ghost was made, so the ghost still stands for cat while the blank
  // now offers only hat.
  scene.textData.front().blankChoiceData.front().text = "hat";
  platform::TouchEvent ended{.phase = platform::TouchPhase::ended};
  // The touch is reported as handled although it chooses nothing: the blank keeps no text and the
  // callback does not run.
  EXPECT_TRUE(choice.onGhostTouch(ended, choice.ghosts().front()));
  EXPECT_TRUE(log.contains("ERROR: GhostWordChoice.onGhostTouch() no word choice cat in this blank"));
  EXPECT_FALSE(scene.textData.front().text.has_value());
  EXPECT_EQ(filled, 0);
}

}  // namespace
