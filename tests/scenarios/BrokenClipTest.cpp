/*
 * Plays the built-in story while one of its clip files is missing, cut in half or empty, and
 * checks that scenes and the full video still reach their end. The fixture puts an overlay over
 * the resource tree, a test breaks one file in it before entering the story, and TearDown then
 * demands that the log names that file and holds no other complaint.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "StoryPlay.h"
#include "support/ResourceOverlay.h"

namespace scenarios {
namespace {

using ::testing::ElementsAre;

enum class Breakage { missing, cutShort, empty };

// The built-in story on a resource tree in which one word clip is broken.
class BrokenClipTest : public StoryPlayTest, public ::testing::WithParamInterface<Breakage> {
 protected:
  // The base constructor has already launched the app from the real tree, so the overlay serves
  // what is read after this point. Its path is built from rt, a base member that exists by then.
  BrokenClipTest() { rt.files().setRoot(platform::Directory::resource, overlay.root()); }

  void breakClip(const std::string& name, Breakage how) {
    broken = name;
    // Read from the real tree rather than the overlay, so the file must exist there. Cut short, a
    // text of 1001 bytes keeps its first 500.
    const std::string whole = *platform::files::readText(MORGLET_RESOURCES_DIR "/" + name);
    switch (how) {
      case Breakage::missing:
        return overlay.remove(name);
      case Breakage::cutShort:
        return overlay.replace(name, whole.substr(0, whole.size() / 2));
      case Breakage::empty:
        return overlay.replace(name, "");
    }
  }

  // The one fault of the run is the broken clip, and it is told.
  void TearDown() override {
    // This replaces the base TearDown, which would count the expected complaint as a failure.
    int told = 0;
    for (const auto& line : log.lines()) {
      if (line.starts_with("DEBUG: ") || line.starts_with("FLURRY: ")) continue;
      EXPECT_THAT(line, ::testing::HasSubstr(broken));
      ++told;
    }
    EXPECT_GT(told, 0) << "nothing names " << broken;
  }

  support::ResourceOverlay overlay{MORGLET_RESOURCES_DIR, platform::files::join(rt.dataFolder(), "overlay")};
  std::string broken;
};

TEST_P(BrokenClipTest, ABrokenWordClipEndsAtOnceAndTheStoryGoesOn) {
  skipPuzzles();
  breakClip("howtosleep/scene1_cat.json", GetParam());
  enterStory();
  const double chosen = rt.now();
  chooseWord("cat");
  // One second instead of the default twenty: a scene that sat out a clip's time would miss it.
  ASSERT_TRUE(waitForSceneEnd(1000)) << "the scene waits for a clip that cannot play";
  EXPECT_THAT(shownButtons(), ElementsAre(kHome, kBack, kReplay, kNext));
  EXPECT_THAT(events(), ElementsAre("Story - Scene Completed"));
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene1_pt1.mp3", chosen), 1) << "the text is still read";

  press(kReplay);
  ASSERT_TRUE(waitForSceneEnd(1000));
  pressAndFade(kNext);
  EXPECT_EQ(story().sceneNumber(), 2);
  playScene({"milk", "kite"});
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene2_clip_milkkite.mp3", chosen), 1);
}

// PrintToStringParamName takes the test names from here, so the names must stay in the order of
// the enum and be valid in a test name.
void PrintTo(Breakage breakage, std::ostream* out) {
  constexpr const char* kNames[] = {"Missing", "CutShort", "Empty"};
  *out << kNames[static_cast<int>(breakage)];
}

INSTANTIATE_TEST_SUITE_P(EveryBreakage, BrokenClipTest,
                         ::testing::Values(Breakage::missing, Breakage::cutShort, Breakage::empty),
                         ::testing::PrintToStringParamName());

// A TEST_F has no parameter even on this fixture, so the breakage is named outright instead of
// coming from GetParam.
TEST_F(BrokenClipTest, TheFullVideoPassesOverABrokenClipToTheEnd) {
  skipPuzzles();
  breakClip("howtosleep/scene2_cocoaredbus.json", Breakage::cutShort);
  enterStory();
  playScene({"frog"});
  pressAndFade(kNext);
  playScene({"cocoa", "red bus"});
  pressAndFade(kNext);
  playScene({"fish", "bed"});
  // Taken after scene 3 has played its clip, so the single play counted below belongs to the full
  // video.
  const double started = rt.now();
  press(kFullVideo);
  ASSERT_TRUE(rt.runUntil([&] { return !rt.findByText("End").empty(); }, 60000));
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene3_clip_fishbed.mp3", started), 1);
  EXPECT_THAT(shownButtons(), ElementsAre(kHome, kFullVideo));
}

TEST_F(BrokenClipTest, ABrokenIntroLeavesTheGhostsAndTheWordClipAsTheyWere) {
  skipPuzzles();
  breakClip("howtosleep/scene1_intro.json", Breakage::cutShort);
  enterStory();
  const double entered = rt.now();
  waitForGhosts();
  EXPECT_THAT(ghostWords(), ElementsAre("cat", "bear", "frog"));
  playScene({"bear"});
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene1_clip_bear.mp3", entered), 1);
  EXPECT_THAT(shownButtons(), ElementsAre(kHome, kBack, kReplay, kNext));
}

}  // namespace
}  // namespace scenarios
