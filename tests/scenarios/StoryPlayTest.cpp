/*
 * Plays the story scene in a simulated runtime and checks what a player would see and hear: the
 * buttons shown, the ghosts with their words, the text, the sounds started and the events logged.
 * The tests drive it through rt, which moves time forward and delivers touches, so starts of
 * sounds can be compared to the millisecond. A typical test enters the story, chooses words, waits
 * for the scene's end and presses a button. Time is noted before a step, and sounds are then
 * counted from that moment on. HomeTest repeats one check at three different moments.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <cmath>

#include "StoryPlay.h"
#include "app/StorySelectorScene.h"

namespace scenarios {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kMusic = "audio/Music_GamePlay.mp3";
constexpr const char* kGhostEntrance = "audio/SFX_GhostEntrance.mp3";
constexpr const char* kGhostTouch = "audio/SFX_GhostTouch.mp3";

// Straight-line distance between two points: (0, 0) and (3, 4) are 5 apart.
double distance(platform::Point a, platform::Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(StoryPlayTest, EnteringStartsMusicIntroAndGhostsTogetherAndGlidingGhostsCannotBeChosen) {
  const double entered = rt.now();
  enterStory();
  rt.advance(200);
  // The time was noted before enterStory(), so equality means that both sounds start without the
  // least delay. A sound that was not played fails here too, because an empty result equals no
  // number.
  EXPECT_EQ(firstPlaySince(kMusic, entered), entered);
  EXPECT_EQ(firstPlaySince(kGhostEntrance, entered), entered);
  const auto intro = firstPlaySince("audio/howtosleep_scene1_intro.mp3", entered);
  ASSERT_TRUE(intro);
  // The intro may lag a little behind the music, but by less than 150 ms.
  EXPECT_LT(*intro - entered, 150);
  EXPECT_THAT(shownButtons(), ElementsAre(kHome));
  EXPECT_THAT(ghostWords(), ElementsAre("cat", "bear", "frog"));

  rt.advance(1000);
  const auto gliding = ghost("bear");
  // The tap lands on the bear's centre while it is still gliding in. The blank must stay without
  // text, and neither the touch sound nor smoke particles may appear.
  tapAt(centreOf(*gliding));
  rt.advance(100);
  EXPECT_FALSE(story().sceneData()[0].textData[1].text);
  EXPECT_EQ(timesPlayedSince(kGhostTouch, entered), 0);
  EXPECT_EQ(story().particles().particleCount(), 0);

  // The calls so far have advanced 200 + 1000 + 100 = 1300 ms. This adds the rest of the entrance
  // and 50 ms more, so the ghosts have arrived when their places are measured.
  rt.advance(app::GhostWordChoice::kEntranceMs - 1300 + 50);
  // Resting places in the order in which ghosts() returns them; the loop below pairs the two by
  // index.
  const platform::Point places[] = {{406, 59}, {300, 121}, {406, 206}};
  // Arrived ghosts may still move, so 120 frames are sampled one by one: each ghost must stay
  // within 5 units of its place, with a small allowance for rounding. The size is asserted first
  // because places has just three entries.
  for (int frame = 0; frame < 120; ++frame) {
    const auto all = ghosts();
    ASSERT_EQ(all.size(), 3u);
    for (std::size_t i = 0; i < all.size(); ++i)
      EXPECT_LE(distance({all[i]->x, all[i]->y}, places[i]), 5.0001);
    rt.advance(rt.frameInterval());
  }
}

TEST_F(StoryPlayTest, TheFirstTouchToEndChoosesAndTheSpelledWordFliesIntoTheBlank) {
  enterStory();
  waitForGhosts();
  const double touched = rt.now();
  // Both centres are taken before the first touch, so the positions used below do not depend on
  // what the touches do to the ghosts.
  const platform::Point cat = centreOf(*ghost("cat")), bear = centreOf(*ghost("bear"));
  rt.touch(platform::TouchPhase::began, cat.x, cat.y, 1);
  rt.touch(platform::TouchPhase::began, bear.x, bear.y, 2);
  // Two fingers are down at once, 1 on the cat and 2 on the bear. Finger 1 is dragged well off the
  // cat and lifted there, yet it still chooses the cat, because the ghost where a touch began
  // counts. Finger 2 lifts later and must change nothing.
  rt.touch(platform::TouchPhase::moved, cat.x + 150, cat.y + 100, 1);
  rt.touch(platform::TouchPhase::ended, cat.x + 150, cat.y + 100, 1);
  rt.touch(platform::TouchPhase::ended, bear.x, bear.y, 2);
  const app::TextSegment& blank = story().sceneData()[0].textData[1];
  EXPECT_EQ(blank.text, "cat");
  EXPECT_EQ(blank.audio, "audio/howtosleep_scene1_word_cat.mp3");
  // A second accepted choice would have played the touch sound twice.
  EXPECT_EQ(timesPlayedSince(kGhostTouch, touched), 1);
  rt.advance(100);
  EXPECT_GT(story().particles().particleCount(), 0) << "no smoke";

  // The puzzle exists soon after the choice, with one hole for each letter, but stays hidden until
  // kPuzzleStartMs has passed.
  ASSERT_TRUE(puzzle());
  std::vector<std::string> holes;
  for (const auto& hole : puzzle()->getHoleObjs()) holes.push_back(hole->getLetter());
  EXPECT_THAT(holes, ElementsAre("c", "a", "t"));
  EXPECT_FALSE(support::isShown(*puzzle()));
  rt.advance(app::GhostWordChoice::kPuzzleStartMs);
  EXPECT_TRUE(support::isShown(*puzzle()));

  const double blankX = story().audioTextObj()->getBlankXPosition();
  EXPECT_GT(blankX, 20);
  // Keeps hold of the puzzle, so that its final position and scale can be read after the spelling
  // is over, whatever puzzle() returns by then.
  const auto solved = puzzle();
  finishSpelling();
  EXPECT_DOUBLE_EQ(solved->x, blankX);
  // The solved puzzle has to end on the blank: at the blank's x as read before the flight, at y =
  // 290, and shrunk to the flight scale.
  EXPECT_DOUBLE_EQ(solved->y, 320 - 30);
  EXPECT_DOUBLE_EQ(solved->xScale, app::GhostWordChoice::kFlightScale);

  // Scene 1 has one blank: the complete text is read along with the word clip.
  EXPECT_TRUE(textIsComplete());
  EXPECT_THAT(textWords(), ::testing::Contains("cat"));
  const double flown = rt.now();
  rt.advance(200);
  // Searching from 1 ms before the noted time also finds sounds that started just as
  // finishSpelling() returned.
  const auto narration = firstPlaySince("audio/howtosleep_scene1_pt1.mp3", flown - 1);
  const auto clipSound = firstPlaySince("audio/howtosleep_scene1_clip_cat.mp3", flown - 1);
  ASSERT_TRUE(narration && clipSound);
  // Either sound may come first; what matters is that they start less than 150 ms apart.
  EXPECT_LT(std::abs(*clipSound - *narration), 150);
}

TEST_F(StoryPlayTest, WithThePuzzleSkippedATouchGoesStraightOnAndTheEndOfSceneOneOffersReplayBackNext) {
  skipPuzzles();
  enterStory();
  const double entered = rt.now();
  // With puzzles skipped the touch itself fills the blank: no puzzle, no touch sound and no smoke,
  // and the text is complete at once.
  chooseWord("frog");
  EXPECT_FALSE(puzzle());
  EXPECT_EQ(timesPlayedSince(kGhostTouch, entered), 0);
  EXPECT_EQ(story().particles().particleCount(), 0);
  EXPECT_TRUE(textIsComplete());
  EXPECT_THAT(shownButtons(), ElementsAre(kHome));

  ASSERT_TRUE(waitForSceneEnd());
  EXPECT_THAT(shownButtons(), ElementsAre(kHome, kBack, kReplay, kNext));
  EXPECT_THAT(events(), ElementsAre("Story - Scene Completed"));

  const double replayed = rt.now();
  press(kReplay);
  EXPECT_THAT(shownButtons(), ElementsAre(kHome));
  // No time is advanced after the press, so the narration must restart immediately.
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene1_pt1.mp3", replayed), 1);
  ASSERT_TRUE(waitForSceneEnd());
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene1_clip_frog.mp3", replayed), 1);
  // A replay that reaches the end logs the scene's completion a second time.
  EXPECT_THAT(events(), ElementsAre("Story - Scene Completed", "Story - Scene Completed"));
}

TEST_F(StoryPlayTest, TheLastSceneEndsWithFullVideoInPlaceOfNextAndTheStoryCompletedEvent) {
  skipPuzzles();
  enterStory();
  playScene({"cat"});
  pressAndFade(kNext);
  EXPECT_EQ(story().sceneNumber(), 2);
  playScene({"milk", "kite"});
  pressAndFade(kNext);
  EXPECT_EQ(story().sceneNumber(), 3);
  EXPECT_THAT(shownButtons(), ElementsAre(kHome));
  playScene({"sheep", "boat"});
  EXPECT_THAT(shownButtons(), ElementsAre(kHome, kBack, kReplay, kFullVideo));
  // Full Video takes the position of Next, whose button can still be looked up although it is not
  // shown.
  EXPECT_DOUBLE_EQ(button(kFullVideo)->x, button(kNext)->x);
  // Three scenes give three completions, and the story's own event follows the last of them.
  EXPECT_THAT(events(), ElementsAre("Story - Scene Completed", "Story - Scene Completed",
                                    "Story - Scene Completed", "Story - Completed"));
}

TEST_F(StoryPlayTest, BackReopensOnlyTheCurrentScenesBlanksAndItsNewWordsNameTheClip) {
  skipPuzzles();
  enterStory();
  playScene({"bear"});
  pressAndFade(kNext);
  playScene({"tea", "bee"});
  const double back = rt.now();
  pressAndFade(kBack);
  EXPECT_EQ(story().sceneNumber(), 2);
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene2_intro.mp3", back), 1);
  // Scene 2 begins again at its first blank, so the choices for that blank are offered, not those
  // for the second.
  EXPECT_THAT(ghostWords(), ElementsAre("milk", "cocoa", "tea"));
  EXPECT_FALSE(textIsComplete());
  const auto& data = story().sceneData();
  // In scene 2 a segment must be open exactly when it is a blank, so both chosen words are gone
  // and plain text is not marked open. The blank of scene 1 keeps "bear".
  for (const auto& segment : data[1].textData) EXPECT_FALSE(segment.isOpenBlank() != segment.isBlank);
  EXPECT_FALSE(data[0].textData[1].isOpenBlank());
  EXPECT_EQ(data[0].textData[1].text, "bear");

  playScene({"cocoa", "kite"});
  // The clip's name is built from the words chosen now: "cocoa" and "kite" give cocoakite, where
  // the first pass had "tea" and "bee".
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene2_clip_cocoakite.mp3", back), 1);
  EXPECT_THAT(shownButtons(), ElementsAre(kHome, kBack, kReplay, kNext));
}

TEST_F(StoryPlayTest, RepeatedPressesDuringAFadeRunTheStepOnceAndNeverPassTheLastScene) {
  skipPuzzles();
  enterStory();
  playScene({"cat"});
  const double pressed = rt.now();
  press(kNext);
  // The second press comes before any time has passed. If it counted, the story would move on to
  // scene 3 or play the intro and the ghosts' entrance twice.
  press(kNext);
  rt.advance(2 * WordSelectionScene::kFadeMs);
  EXPECT_EQ(story().sceneNumber(), 2);
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene2_intro.mp3", pressed), 1);
  EXPECT_EQ(timesPlayedSince(kGhostEntrance, pressed), 1);

  playScene({"milk", "bee"});
  press(kNext);
  // A different button during the fade is ignored as well: Next, Back, Next amounts to a single
  // step from 2 to 3.
  press(kBack);
  press(kNext);
  rt.advance(2 * WordSelectionScene::kFadeMs);
  EXPECT_EQ(story().sceneNumber(), 3);
  playScene({"stars", "nest"});
  press(kFullVideo);
  press(kFullVideo);
  rt.advance(2 * WordSelectionScene::kFadeMs);
  // Full Video starts over from scene 1, and no ghosts come because the words are already chosen.
  EXPECT_EQ(story().sceneNumber(), 1);
  EXPECT_THAT(ghosts(), IsEmpty());
}

TEST_F(StoryPlayTest, TheFullVideoPlaysEveryScenesChosenClipInOrderAndEndsInTheEndWithNothingLogged) {
  skipPuzzles();
  enterStory();
  playScene({"frog"});
  pressAndFade(kNext);
  playScene({"cocoa", "red bus"});
  pressAndFade(kNext);
  playScene({"fish", "bed"});
  // Kept for comparison at the end: watching the full video must add no events.
  const auto logged = events();

  // The second round starts from the Full Video button that the end of the first one shows, so the
  // video must also be repeatable.
  for (int round = 0; round < 2; ++round) {
    const double started = rt.now();
    press(kFullVideo);
    const char* clips[] = {"audio/howtosleep_scene1_clip_frog.mp3",
                           "audio/howtosleep_scene2_clip_cocoaredbus.mp3",
                           "audio/howtosleep_scene3_clip_fishbed.mp3"};
    for (int scene = 1; scene <= 3; ++scene) {
      // Waits up to 20000 ms for this scene to be current with its clip played exactly once since
      // the start. Going through the scenes in a loop proves their order. A space in a word is
      // dropped from the clip's name: "cocoa" and "red bus" give cocoaredbus.
      ASSERT_TRUE(rt.runUntil(
          [&] { return story().sceneNumber() == scene && timesPlayedSince(clips[scene - 1], started) == 1; },
          20000))
          << "round " << round << " scene " << scene;
      EXPECT_THAT(shownButtons(), ElementsAre(kHome));
      EXPECT_TRUE(textIsComplete());
      EXPECT_THAT(ghosts(), IsEmpty());
    }
    const double theEnd = rt.now();
    ASSERT_TRUE(rt.runUntil([&] { return !rt.findByText("End").empty(); }, 20000));
    EXPECT_EQ(rt.findByText("The").size(), 1u);
    EXPECT_THAT(shownButtons(), ElementsAre(kHome, kFullVideo));
    rt.advance(1100);
    EXPECT_EQ(timesPlayedSince("audio/SFX_KidsCheeringClapping.mp3", theEnd), 1);
    EXPECT_EQ(timesPlayedSince("audio/SFX_MagicSpell5.mp3", theEnd), 1);
    EXPECT_GT(story().particles().particleCount(), 0);
    // The two words stand evenly about the middle of a 480 wide screen: 120 + 25 = 145 and 360 -
    // 25 = 335, each 95 from 240.
    EXPECT_NEAR(rt.findByText("The").front()->parent()->x, 480 * 0.25 + 25, 0.001);
    EXPECT_NEAR(rt.findByText("End").front()->parent()->x, 480 * 0.75 - 25, 0.001);
    // The video plays the clips without the spoken intro that an ordinary entry starts with.
    EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene1_intro.mp3", started), 0);
  }
  EXPECT_EQ(events(), logged);
  press(kFullVideo);
  EXPECT_TRUE(rt.findByText("End").empty());
}

TEST_F(StoryPlayTest, EachBlankOfASceneIsSpelledInTurnAndATwoWordChoiceKeepsItsSpace) {
  enterStory(2);
  spellWord("tea");
  EXPECT_THAT(ghostWords(), ElementsAre("kite", "bee", "red bus"));
  EXPECT_FALSE(textIsComplete());
  EXPECT_THAT(textWords(), ::testing::Contains("tea"));
  chooseWord("red bus");
  std::vector<std::string> holes;
  for (const auto& hole : puzzle()->getHoleObjs()) holes.push_back(hole->getLetter());
  // The space counts as a hole, so "red bus" has seven holes but only six letters to place.
  EXPECT_THAT(holes, ElementsAre("r", "e", "d", " ", "b", "u", "s"));
  EXPECT_EQ(puzzle()->getLetterObjs().size(), 6u);
  const double chosen = rt.now();
  finishSpelling();
  EXPECT_TRUE(textIsComplete());
  // The words are compared as they stand in the text, where the full stop sticks to the last one.
  EXPECT_THAT(textWords(), ::testing::IsSupersetOf({"tea", "red", "bus."}));
  ASSERT_TRUE(waitForSceneEnd());
  EXPECT_EQ(timesPlayedSince("audio/howtosleep_scene2_clip_tearedbus.mp3", chosen), 1);
}

TEST_F(StoryPlayTest, ParametersThatAreNoStoryLeaveOnlyHomeAndAStrayNumberStartsAtSceneOne) {
  // One kind of parameters with the log text, scene number and ghost words it must lead to.
  struct Case {
    std::any params;
    std::string logged;
    int sceneNumber;
    std::vector<std::string> ghosts;
  };
  // In turn: no parameters, parameters of the wrong type, and a real story with a scene number it
  // does not have. Only the last has ghosts to offer, and it falls back to scene 1.
  const Case cases[] = {
      {{}, "no story data", 1, {}},
      {std::string("a story"), "the parameters are not a story", 1, {}},
      {app::StoryParams{app::loadStoryData("story_howtosleep_data"), 9},
       "the story has no scene 9",
       1,
       {"cat", "bear", "frog"}},
  };
  for (const Case& c : cases) {
    rt.scenes().gotoScene(WordSelectionScene::kName, {.params = c.params});
    waitForGhosts();
    EXPECT_TRUE(std::ranges::any_of(log.lines(), [&](const std::string& l) {
      return l.find(c.logged) != l.npos;
    })) << c.logged;
    EXPECT_EQ(story().sceneNumber(), c.sceneNumber);
    EXPECT_EQ(ghostWords(), c.ghosts);
    EXPECT_THAT(shownButtons(), ElementsAre(kHome));
    press(kHome);
    rt.advance(200);
    rt.scenes().removeScene(WordSelectionScene::kName);
    rt.advance(100);
    // Leaving must restore the state from before the story, so one case cannot influence the next.
    // The log is cleared for the same reason: an earlier line could otherwise satisfy a later
    // search.
    EXPECT_EQ(leftovers(), beforeStory) << c.logged;
    log.clear();
  }
}

// Where Home is pressed: inside a puzzle, while a clip plays, half way through a fade.
enum class Moment { puzzle, clip, fade };

// Serves both the failure messages and the names of the test instances, so it must return letters,
// digits or underscores only, as GoogleTest requires of such names.
std::string_view nameOf(Moment moment) {
  switch (moment) {
    case Moment::puzzle:
      return "DuringAPuzzle";
    case Moment::clip:
      return "DuringAClip";
    case Moment::fade:
      return "DuringAFade";
  }
  return "";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Moment.
void PrintTo(Moment moment, std::ostream* out) {
  *out << nameOf(moment);
}

class HomeTest : public StoryPlayTest, public ::testing::WithParamInterface<Moment> {
 protected:
  // Brings the story to the wanted moment. Without skipping, 700 ms after the choice the puzzle is
  // under way; with skipping, the choice completes scene 1 and its clip is playing. For the fade
  // the scene is played out and Next pressed, then 100 ms pass. It returns void because
  // ASSERT_TRUE demands that.
  void reach(Moment moment) {
    if (moment != Moment::puzzle) skipPuzzles();
    enterStory();
    chooseWord("cat");
    rt.advance(700);
    if (moment == Moment::fade) {
      ASSERT_TRUE(waitForSceneEnd());
      press(kNext);
      rt.advance(100);
    }
  }
};

TEST_P(HomeTest, HomeLeavesAtOnceAndTheSceneLeavesNothingBehind) {
  reach(GetParam());
  const double home = rt.now();
  press(kHome);
  // Checked before time moves on, so the sounds must stop within the press itself and not fade out
  // later.
  EXPECT_THAT(sceneSoundsPlaying(), IsEmpty());
  rt.advance(100);
  EXPECT_EQ(rt.scenes().currentSceneName(), StorySelectorScene::kName);
  // Whatever was under way when Home was pressed starts none of them again.
  rt.advance(3000);
  for (const char* file : kSceneSounds) EXPECT_EQ(timesPlayedSince(file, home), 0) << file;

  // The selector removes the story scene as it shows itself; with it go its particles.
  EXPECT_FALSE(rt.scenes().isLoaded(WordSelectionScene::kName));
  rt.advance(100);
  // Back on the shelf only the selector's own sounds remain: its music plays on, its title voice
  // may have ended since the story began.
  Leftovers now = leftovers(), expected = beforeStory;
  expected.playingChannels = now.playingChannels;
  EXPECT_EQ(now, expected);
  for (const auto& file : playingFiles()) EXPECT_EQ(file, "audio/Music_OpeningScene.mp3");
  EXPECT_TRUE(rt.findByType<app::Ghost>().empty());
}

// The last argument names the instances, giving for example DuringAClip in place of an index.
INSTANTIATE_TEST_SUITE_P(Moments, HomeTest, ::testing::Values(Moment::puzzle, Moment::clip, Moment::fade),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
}  // namespace scenarios
