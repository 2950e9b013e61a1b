/*
 * Plays the story selector as a user meets it, with the real resources and simulated time, touch
 * and sound. The fixture launches the app, and the tests tap the first book and step the clock to
 * chosen moments of the ghost flights, the fades and the change of scene. What happened is read
 * from the display tree and from the records of the headless audio and native backends. Several
 * tests also compare timers, transitions and sounds to see that leaving the scene leaves nothing
 * running. A captured log line of any kind fails the test it came from.
 */
#include "app/StorySelectorScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "CMN/GlobalConfig.h"
#include "app/QuietServices.h"
#include "app/Startup.h"
#include "app/WordSelectionScene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

#ifndef MORGLET_RESOURCES_DIR
#error "MORGLET_RESOURCES_DIR names the resource tree of the build"
#endif

namespace {

using ::testing::ElementsAre;

constexpr const char* kMusic = "audio/Music_OpeningScene.mp3";
constexpr const char* kSelection = "audio/SFX_BookSelection.mp3";
constexpr const char* kVoice = "audio/Voice_MorgletZuzar.mp3";
// The story opens when the last ghost has landed: its start after the tap plus the length of one
// flight.
constexpr double kStoryOpensMs = StorySelectorScene::kLastGhostMs + StorySelectorScene::kGhostFlightMs;

// The app started as main starts it, on the real resource tree and a wide phone's screen.
class StorySelectorSceneTest : public ::testing::Test {
 protected:
  // The resource root and the screen size are set before launch, because the first scene is laid
  // out from them. The 100 ms afterwards let the shelf appear and its sounds start.
  StorySelectorSceneTest() {
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    rt.setScreenSize(1136, 640);
    app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices());
    CMN::globals().kLogFlurry = true;
    rt.advance(100);
  }
  // The globals outlive the fixture, so they go back to their defaults for the next test.
  ~StorySelectorSceneTest() override { CMN::globals() = {}; }

  // The shelf and its sounds are complete in the resource tree: nothing is reported.
  void TearDown() override {
    for (const auto& line : log.lines()) ADD_FAILURE() << line;
  }

  StorySelectorScene* selector() {
    return dynamic_cast<StorySelectorScene*>(rt.scenes().scene(StorySelectorScene::kName));
  }
  app::BookPanel& book() { return *selector()->bookPanels().front(); }
  // The panel's own origin in content coordinates, which is the middle of the book and the point
  // where taps land.
  platform::Point bookCentre() { return book().localToContent(0, 0); }
  // Sends a real tap through the runtime at that point, so hit testing and whatever lies on top
  // take part.
  void tapBook() { rt.tap(bookCentre().x, bookCentre().y); }

  // The ghosts fly at the top level of the display, over every scene.
  std::vector<std::shared_ptr<platform::Image>> ghosts() {
    // Only images directly on the stage count. Pictures deeper in the tree, such as the book
    // covers, are not reached.
    std::vector<std::shared_ptr<platform::Image>> out;
    for (const auto& child : rt.stage().children()) {
      if (auto picture = std::dynamic_pointer_cast<platform::Image>(child)) out.push_back(picture);
    }
    return out;
  }

  // The loop does not stop at the first match, so a sound played twice gives its latest channel. A
  // sound that was never played gives 0.
  int channelOf(const std::string& file) {
    int channel = 0;
    for (const auto& r : platform::headlessAudio()->records(platform::AudioRecord::Kind::play)) {
      if (r.file == file) channel = r.channel;
    }
    return channel;
  }
  // since leaves out earlier plays, which lets a test count only the sounds of a second shelf.
  int playsOf(const std::string& file, double since = 0) {
    const auto plays = platform::headlessAudio()->records(platform::AudioRecord::Kind::play);
    return static_cast<int>(
        std::ranges::count_if(plays, [&](const auto& r) { return r.file == file && r.time >= since; }));
  }
  double musicVolume() { return platform::audio().getVolume(channelOf(kMusic)); }
  int selectStoryEvents() {
    return static_cast<int>(
        std::ranges::count(platform::headlessNative()->analyticsEvents(), "Select Story"));
  }
  bool storyLoaded() { return rt.scenes().isLoaded(WordSelectionScene::kName); }

  // Both members exist before the constructor body runs, so lines logged during launch are
  // captured too.
  support::TestRuntime rt;
  platform::LogCapture log;
};

TEST_F(StorySelectorSceneTest, TheShelfHoldsTheTintedBookWithItsCoverAndTitleBelowTheAppTitle) {
  ASSERT_TRUE(selector());
  // The registry's books in its order, a panel apart, the first in front.
  const auto& books = selector()->bookPanels();
  ASSERT_EQ(books.size(), 2u);
  EXPECT_EQ(books[1]->book().data, "story_momo_data");
  // Panels stand one panel width apart, with the first book at 240.
  EXPECT_NEAR(books[1]->localToContent(0, 0).x, 240 + StorySelectorScene::kPanelWidth, 1e-9);
  EXPECT_NEAR(bookCentre().x, 240, 1e-9);
  EXPECT_NEAR(bookCentre().y, 320 - 95 - 30, 1e-9);
  std::vector<std::string> pictures;
  // Collects the file names of the book's pictures from back to front. Only the part after the
  // last slash is kept; for a path without one, rfind gives npos, and npos + 1 is 0, so the whole
  // name stays.
  for (const auto& child : book().children()) {
    if (const auto* picture = dynamic_cast<const platform::Image*>(child.get()))
      pictures.push_back(picture->file().path.substr(picture->file().path.rfind('/') + 1));
  }
  EXPECT_THAT(pictures, ElementsAre("morglet_ui_sprites@2x.png", "morglet_ui_sprites@2x.png",
                                    "story_howtosleep_cover@2x.png"));
  // The rearmost picture carries the book's tint.
  EXPECT_EQ(dynamic_cast<const platform::Image&>(*book().child(0)).fill,
            (platform::Color{0.1765, 0.7098, 0.3843, 1}));
  const auto names = rt.findByText("Dez ev Orivi");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0]->typeName(), "EmbossedText");
  EXPECT_NEAR(names[0]->y, 169.0 / 2 + 20, 1e-9);
  // Bottom to top: background, title, shelf, then the parents' corner.
  const auto& layers = selector()->view()->children();
  ASSERT_GE(layers.size(), 4u);
  EXPECT_EQ(layers[2], selector()->scroller());
  EXPECT_EQ(layers[3], selector()->parentsCorner().parentsButton());
  EXPECT_LT(layers[1]->contentBounds().yMin, 1);
}

TEST_F(StorySelectorSceneTest, TheMusicPlaysSoftlyUnderTheTitleVoiceAndFadesBackWhenTheVoiceEnds) {
  EXPECT_EQ(playsOf(kVoice), 1);
  EXPECT_DOUBLE_EQ(musicVolume(), 0.25);
  // Waits for the voice itself to stop, with 5000 ms as the limit, so the test does not depend on
  // the length of the recording.
  ASSERT_TRUE(rt.runUntil([&] { return !platform::audio().isChannelPlaying(channelOf(kVoice)); }, 5000));
  rt.advance(100);
  // After 100 ms the volume must lie between 0.3 and 0.95, above the quiet 0.25 and below full.
  // This tells a gradual fade from a jump; 150 ms later it must be complete.
  EXPECT_GT(musicVolume(), 0.3);
  EXPECT_LT(musicVolume(), 0.95);
  rt.advance(150);
  EXPECT_DOUBLE_EQ(musicVolume(), 1);
  EXPECT_TRUE(platform::audio().isChannelPlaying(channelOf(kMusic)));
}

TEST_F(StorySelectorSceneTest, ATapWhileTheVoicePlaysBringsTheMusicUpAtOnceAndTheFadeChangesNothing) {
  tapBook();
  EXPECT_DOUBLE_EQ(musicVolume(), 1);
  EXPECT_EQ(playsOf(kSelection), 1);
  // Looks at every frame, since a fade that was still running would pull the volume below 1 for
  // only a short while.
  for (int frame = 0; frame < 80; ++frame) {
    rt.advance(rt.frameInterval());
    ASSERT_DOUBLE_EQ(musicVolume(), 1) << frame;
  }
}

TEST_F(StorySelectorSceneTest, ATapFliesThreeGhostsAndOpensTheFirstSceneOfTheStoryWhenTheLastHasFlown) {
  // Later moments are reckoned from the tap, as tapped + offset - now, so the small extra steps in
  // between do not add up.
  const double tapped = rt.now();
  tapBook();
  ASSERT_TRUE(book().spin());
  EXPECT_TRUE(book().spin()->isPlaying());
  // The first ghost starts with the tap itself, small and in front of the book.
  ASSERT_EQ(ghosts().size(), 1u);
  EXPECT_NEAR(ghosts()[0]->x, 240, 1e-9);
  EXPECT_NEAR(ghosts()[0]->y, 200, 1e-9);
  EXPECT_NEAR(ghosts()[0]->xScale, 0.05, 1e-9);
  // Kept as a shared pointer, so its final place and size can be read after it has left the stage.
  const auto first = ghosts()[0];
  rt.advance(StorySelectorScene::kSecondGhostMs + 1);
  EXPECT_EQ(ghosts().size(), 2u);
  // With the step before, this makes the last ghost's start plus 1 ms, so all three are in the
  // air.
  rt.advance(StorySelectorScene::kLastGhostMs - StorySelectorScene::kSecondGhostMs);
  EXPECT_EQ(ghosts().size(), 3u);
  rt.advance(tapped + StorySelectorScene::kGhostFlightMs + 1 - rt.now());
  EXPECT_FALSE(first->isOnStage());
  EXPECT_NEAR(first->x, 40, 1e-9);
  EXPECT_NEAR(first->xScale, 4, 1e-9);

  // 20 ms before the opening only the last ghost is left, and it grows much larger than the first,
  // past 19 against 4. The 40 ms step below then crosses the moment of opening.
  rt.advance(tapped + kStoryOpensMs - 20 - rt.now());
  ASSERT_EQ(ghosts().size(), 1u);
  EXPECT_GT(ghosts()[0]->xScale, 19);
  EXPECT_FALSE(storyLoaded());
  EXPECT_EQ(selectStoryEvents(), 0);
  rt.advance(40);
  EXPECT_TRUE(ghosts().empty());
  ASSERT_TRUE(storyLoaded());
  EXPECT_EQ(selectStoryEvents(), 1);
  const auto& story = dynamic_cast<WordSelectionScene&>(*rt.scenes().scene(WordSelectionScene::kName));
  EXPECT_EQ(story.sceneNumber(), 1);
  EXPECT_EQ(story.sceneData().size(), 3u);
  EXPECT_TRUE(book().spin()->isPlaying());
}

TEST_F(StorySelectorSceneTest, TapsWhileTheGhostsFlyOrTheSceneFadesDoNotStartTheStoryAgain) {
  const double tapped = rt.now();
  tapBook();
  // The first four taps fall while ghosts fly. The last falls 100 ms into the fade, when the story
  // is loaded but the shelf has not yet been removed, so there is still a book to tap.
  for (double at : {100.0, 500.0, 1000.0, 1340.0, kStoryOpensMs + 100}) {
    rt.advance(tapped + at - rt.now());
    tapBook();
    // A second start would send up another set of ghosts, which this bound would notice.
    EXPECT_LE(ghosts().size(), 2u) << at;
  }
  rt.advance(3000);
  EXPECT_EQ(selectStoryEvents(), 1);
  EXPECT_EQ(playsOf(kSelection), 1);
  EXPECT_EQ(rt.scenes().currentSceneName(), WordSelectionScene::kName);
}

TEST_F(StorySelectorSceneTest, AReleaseThatEndsOffTheBookStartsNothing) {
  const platform::Point at = bookCentre();
  // The phases are sent one by one because tap() takes a single point. A slide of 20 before
  // letting go is enough for the story not to start.
  rt.touch(platform::TouchPhase::began, at.x, at.y);
  rt.touch(platform::TouchPhase::moved, at.x + 20, at.y);
  rt.touch(platform::TouchPhase::ended, at.x + 20, at.y);
  rt.advance(2000);
  EXPECT_TRUE(ghosts().empty());
  EXPECT_EQ(playsOf(kSelection), 0);
  EXPECT_FALSE(book().spin());
  EXPECT_FALSE(storyLoaded());
}

TEST_F(StorySelectorSceneTest, LeavingSoonAfterATapCancelsTheFlightsAndTheStoryNeverOpens) {
  // Counted before the tap, so the comparison after leaving shows that what the tap added is gone,
  // whatever was already running.
  const int timersBefore = rt.timers().activeCount();
  const int framesBefore = rt.enterFrameListenerCount();
  tapBook();
  rt.advance(200);
  rt.scenes().removeScene(StorySelectorScene::kName);
  EXPECT_TRUE(ghosts().empty());
  EXPECT_EQ(rt.timers().activeCount(), timersBefore);
  EXPECT_EQ(rt.transitions().activeCount(), 0);
  EXPECT_EQ(rt.enterFrameListenerCount(), framesBefore);
  EXPECT_EQ(platform::audio().loadedSoundCount(), 0);
  // Time runs on, so a timer or transition that had survived would open the story now.
  rt.advance(2000);
  EXPECT_FALSE(storyLoaded());
  EXPECT_EQ(selectStoryEvents(), 0);
}

// The story scene's home button leads back to a shelf built afresh, and the story scene goes as
// the shelf shows, so the next story starts from its beginning.
TEST_F(StorySelectorSceneTest, TheSelectorLeavesForTheStoryAndHomeBringsAFreshSelectorThatRemovesTheStory) {
  // Kept only to compare addresses while the scene is still loaded; it must not be followed after
  // the fade.
  const StorySelectorScene* first = selector();
  tapBook();
  rt.advance(kStoryOpensMs + 20);
  EXPECT_FALSE(platform::audio().isChannelPlaying(channelOf(kMusic)));
  EXPECT_EQ(selector(), first) << "removed only once hidden";
  // The shelf stays loaded under the fade and is removed when it has run its course.
  rt.advance(StorySelectorScene::kStoryFadeMs);
  EXPECT_FALSE(selector());

  auto& story = dynamic_cast<WordSelectionScene&>(*rt.scenes().scene(WordSelectionScene::kName));
  // Marks the moment of return, so that the music and voice of the first shelf are not counted
  // again.
  const double home = rt.now();
  story.onHomeBtnRelease();
  EXPECT_FALSE(storyLoaded());
  ASSERT_TRUE(selector());
  EXPECT_FALSE(selector()->isOpeningStory());
  rt.advance(200);
  EXPECT_EQ(playsOf(kMusic, home), 1);
  EXPECT_EQ(playsOf(kVoice, home), 1);
  // Three sounds are loaded but only the music and the voice play. Larger numbers would mean that
  // the first shelf or the story had left sounds behind.
  EXPECT_EQ(platform::audio().loadedSoundCount(), 3);
  EXPECT_EQ(platform::audio().playingChannelCount(), 2);
  // By now the voice, the fades and the entrance are over. No timer or transition may remain from
  // either shelf or from the story.
  rt.advance(3000);
  EXPECT_EQ(rt.transitions().activeCount(), 0);
  EXPECT_EQ(rt.timers().activeCount(), 0);
}

}  // namespace
