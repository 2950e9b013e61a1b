// Every clip the built-in story can play, loaded from the generated resource tree and played to its
// end: the intro of each scene and the word clip of every combination of choices.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMN/GlobalConfig.h"
#include "CMN/SpineVideoClipDecorator.h"
#include "app/StoryData.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/system/FileSystem.h"

namespace {

constexpr const char* kResources = MORGLET_RESOURCES_DIR;
constexpr double kClipLimitMs = 60000;

struct Clip {
  std::string name;
  CMN::SpineVideoClipOptions options;
  std::string soundFile;  // empty for none
  std::string background;
  std::string endsWith;  // the log line that marks its end
};

Clip introOf(const app::SceneRecord& scene) {
  return {scene.introJSON,
          {.scale = 0.25,
           .jsonFile = scene.introJSON,
           .spriteSheets = scene.introSprites,
           .animations = {{"play", false, scene.introSound}, {"idle", true}}},
          scene.introSound,
          scene.backgroundImage,
          // "idle" loops for ever: the intro has played once "play" has handed over to it.
          "AnimationState:onStart: idle"};
}

Clip wordClipOf(const app::SceneRecord& scene) {
  const std::string name = app::clipNameOf(scene);
  const std::string sound = scene.audio + name + ".mp3";
  return {scene.json + name + ".json",
          {.scale = 0.25,
           .jsonFile = scene.json + name + ".json",
           .spriteSheets = scene.spriteSheets,
           .animations = {{name}},
           .audioFile = sound},
          sound,
          scene.backgroundImage,
          "AnimationState:onEnd: " + name};
}

// Chooses every combination of words for the blanks from `from` on, calling `visit` with each.
void forEachChoice(app::SceneRecord& scene, std::size_t from, const std::function<void()>& visit) {
  for (std::size_t i = from; i < scene.textData.size(); ++i) {
    auto& blank = scene.textData[i];
    if (!blank.isBlank) continue;
    for (const auto& choice : blank.blankChoiceData) {
      blank.text = choice.text;
      forEachChoice(scene, i + 1, visit);
    }
    return;
  }
  visit();
}

std::vector<Clip> storyClips(app::StoryData& story) {
  std::vector<Clip> clips;
  for (auto& scene : story) {
    clips.push_back(introOf(scene));
    forEachChoice(scene, 0, [&] { clips.push_back(wordClipOf(scene)); });
  }
  return clips;
}

TEST(StoryClips, EveryClipOfTheStoryLoadsAndPlaysToItsEndWithAPictureForEveryAttachment) {
  const std::string dataFile = platform::files::join(kResources, "story_howtosleep_data.json");
  if (!platform::files::exists(dataFile)) GTEST_SKIP() << "no generated story data at " << dataFile;
  platform::DeviceRuntime rt;
  rt.files().setRoot(platform::Directory::resource, kResources);
  CMN::globals() = {};
  CMN::globals().kIsLoggingDebug = true;
  CMN::globals().kIsLoggingError = true;
  platform::LogCapture log;

  auto story = app::loadStoryData("story_howtosleep_data");
  ASSERT_EQ(story.size(), 3u);
  const auto clips = storyClips(story);
  EXPECT_EQ(clips.size(), 3u + 3 + 9 + 9);
  for (const Clip& clip : clips) {
    for (const auto& file : {clip.options.jsonFile, clip.soundFile, clip.background}) {
      if (file.empty()) continue;
      EXPECT_TRUE(rt.files().pathForFile(file)) << clip.name << ": missing " << file;
    }
    log.clear();
    auto options = clip.options;
    options.subList = {{"[BG]main", platform::newImageRect(clip.background, 570, 380)}};
    auto group = platform::make<CMN::SpineVideoClipDecorator>();
    group->decorate(options);
    rt.stage().insert(group);
    group->play();
    EXPECT_TRUE(rt.runUntil([&] { return log.contains(clip.endsWith); }, kClipLimitMs)) << clip.name;
    // The clip's own lines are debug lines; anything else is a fault: a picture missing for an
    // attachment ("Error creating image: "), a file, module, sound or animation not found, an error.
    for (const auto& line : log.lines())
      EXPECT_TRUE(line.starts_with("DEBUG: ")) << clip.name << ": " << line;
    group->clean();
  }
  CMN::globals() = {};
}

}  // namespace
