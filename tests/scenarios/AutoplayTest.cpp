#include "app/Autoplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CMN/GlobalConfig.h"
#include "app/StoryData.h"
#include "app/WordSelectionScene.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/scene/SceneManager.h"
#include "support/WholeStory.h"

namespace {

using ::testing::ElementsAre;

// What one whole run of the app under autoplay left to look at.
struct StoryRun {
  app::Autoplay::Outcome outcome = app::Autoplay::Outcome::playing;
  bool exitRequested = false;
  std::vector<std::string> steps, words, events, faults;
  std::vector<std::string> clips;  // each scene's word clip sound, as its choices name it
  std::vector<int> clipPlays;      // how often each was heard
};

int playsOf(const std::string& file) {
  const auto plays = platform::headlessAudio()->records(platform::AudioRecord::Kind::play);
  return static_cast<int>(std::ranges::count_if(plays, [&](const auto& r) { return r.file == file; }));
}

// Starts the app as main starts it and lets autoplay play it to its end.
StoryRun playWholeStory(std::uint64_t seed, int book = 1) {
  StoryRun run;
  const support::WholeStory played = support::playWholeStory(
      {.seed = seed,
       .book = book,
       // The story's analytics events are what this run watches, whatever the build's keys.
       .onLaunched = [](platform::DeviceRuntime&) { CMN::globals().kLogFlurry = true; },
       .onEnded =
           [&run](platform::DeviceRuntime& rt) {
             run.events = platform::headlessNative()->analyticsEvents();
             const auto* story =
                 dynamic_cast<const WordSelectionScene*>(rt.scenes().scene(WordSelectionScene::kName));
             for (const app::SceneRecord& scene : story ? story->sceneData() : app::StoryData{}) {
               run.clips.push_back(scene.audio + app::clipNameOf(scene) + ".mp3");
               run.clipPlays.push_back(playsOf(run.clips.back()));
             }
           }});
  run.outcome = played.outcome;
  run.exitRequested = played.exitRequested;
  run.steps = played.steps;
  run.words = played.words;
  for (const auto& line : played.logLines) {
    if (!line.starts_with("autoplay: ") && !line.starts_with("FLURRY: ")) run.faults.push_back(line);
  }
  return run;
}

std::string joined(std::initializer_list<std::string> words) {
  std::string out;
  for (const auto& word : words) out += word;
  std::erase(out, ' ');
  return out;
}

TEST(AutoplayScenario, TheWholeStoryPlaysFromTheShelfToTheEndWithEverySceneHeardAndDifferentWordsPerSeed) {
  std::set<std::vector<std::string>> wordLists;
  for (const std::uint64_t seed : {1, 2, 7}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const StoryRun run = playWholeStory(seed);
    ASSERT_EQ(run.outcome, app::Autoplay::Outcome::finished) << (run.steps.empty() ? "" : run.steps.back());
    EXPECT_TRUE(run.exitRequested);
    EXPECT_THAT(run.faults, ::testing::IsEmpty());
    EXPECT_EQ(run.steps.front(), "tap-book");
    EXPECT_EQ(std::ranges::count(run.steps, "press-next"), 2);
    const std::vector<std::string> finale(run.steps.end() - 5, run.steps.end());
    EXPECT_THAT(finale, ElementsAre("press-full-video", "full-video-scene-1", "full-video-scene-2",
                                    "full-video-scene-3", "the-end"));
    EXPECT_THAT(run.events, ElementsAre("Select Story", "Story - Scene Completed", "Story - Scene Completed",
                                        "Story - Scene Completed", "Story - Completed"));
    // One word for the blank of scene 1 and two for those of scenes 2 and 3; each scene's clip is
    // the one its words name, heard once in the scene and once in the full video.
    ASSERT_EQ(run.words.size(), 5u);
    const std::string names[] = {joined({run.words[0]}), joined({run.words[1], run.words[2]}),
                                 joined({run.words[3], run.words[4]})};
    ASSERT_EQ(run.clips.size(), 3u);
    for (int scene = 0; scene < 3; ++scene) {
      EXPECT_EQ(run.clips[scene],
                "audio/howtosleep_scene" + std::to_string(scene + 1) + "_clip_" + names[scene] + ".mp3");
      EXPECT_EQ(run.clipPlays[scene], 2) << run.clips[scene];
    }
    wordLists.insert(run.words);
  }
  EXPECT_EQ(wordLists.size(), 3u);
}

// The second book is a story of one blank per scene; its run swipes the shelf to it first.
TEST(AutoplayScenario, TheSecondBookPlaysItsOwnStoryToTheEnd) {
  const StoryRun run = playWholeStory(4, 2);
  ASSERT_EQ(run.outcome, app::Autoplay::Outcome::finished) << (run.steps.empty() ? "" : run.steps.back());
  EXPECT_THAT(run.faults, ::testing::IsEmpty());
  EXPECT_EQ(run.steps[0], "swipe-to-book-2");
  EXPECT_EQ(run.steps[1], "tap-book");
  EXPECT_EQ(run.steps.back(), "the-end");
  ASSERT_EQ(run.words.size(), 3u);
  ASSERT_EQ(run.clips.size(), 3u);
  for (int scene = 0; scene < 3; ++scene) {
    EXPECT_EQ(run.clips[scene],
              "audio/momo_scene" + std::to_string(scene + 1) + "_clip_" + run.words[scene] + ".mp3");
    EXPECT_EQ(run.clipPlays[scene], 2) << run.clips[scene];
  }
}

}  // namespace
