// One frame of the story's heaviest clip in the skeletal runtime — advance the animation state,
// apply it, pose the bones and place the pictures — against posing the setup pose alone, on the
// same clip, in the same run. The heaviest clip is the one with the largest skeleton file: the
// most bones, slots, attachments and keys. The same two figures for the gallery's walking rig,
// the heaviest skeleton of ours that uses a weighted mesh, an IK constraint, shear and transform
// modes on every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "CMN/SpriteSheet.h"
#include "FrameShare.h"
#include "app/StoryData.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/display/Group.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"
#include "platform/system/FileSystem.h"

using namespace platform;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kStoryScale = 0.25;  // what the play scene asks for

struct WordClip {
  std::string file;
  std::string animation;
  std::vector<std::string> sheets;
};

// The word clips of a scene: the files beside its intro that begin with its `json` prefix, each
// playing the animation named after the rest of its file name.
void addWordClips(const FileSystem& fs, const app::SceneRecord& scene, std::vector<WordClip>& out) {
  const auto slash = scene.json.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : scene.json.substr(0, slash + 1);
  const std::string prefix = scene.json.substr(folder.size());
  for (const auto& name : files::list(files::join(fs.root(Directory::resource), folder))) {
    const std::string file = folder + name;
    if (!name.starts_with(prefix) || !name.ends_with(".json") || file == scene.introJSON) continue;
    out.push_back({file, name.substr(prefix.size(), name.size() - prefix.size() - 5), scene.spriteSheets});
  }
}

struct HeaviestClip {
  DeviceRuntime rt;
  std::string error;
  WordClip clip;
  std::shared_ptr<Group> group = newGroup();
  std::vector<CMN::SpriteSheet> sheets;
  std::shared_ptr<skeleton::Skeleton> skeleton;
  std::shared_ptr<skeleton::AnimationState> state;

  // A clip chosen by the caller.
  explicit HeaviestClip(WordClip chosen) : clip(std::move(chosen)) {
    rt.files().setRoot(Directory::resource, MORGLET_RESOURCES_DIR);
    if (!rt.files().pathForFile(clip.file)) {
      error = clip.file + " is not under " MORGLET_RESOURCES_DIR;
      return;
    }
    build();
  }

  HeaviestClip() {
    rt.files().setRoot(Directory::resource, MORGLET_RESOURCES_DIR);
    std::vector<WordClip> clips;
    for (const auto& scene : app::loadStoryData("story_howtosleep_data"))
      addWordClips(rt.files(), scene, clips);
    std::size_t largest = 0;
    for (const auto& c : clips) {
      const auto text = files::readText(rt.files().pathForFile(c.file).value_or(""));
      if (text && text->size() > largest) {
        largest = text->size();
        clip = c;
      }
    }
    if (!largest) {
      error = "no story clips under " MORGLET_RESOURCES_DIR;
      return;
    }
    build();
  }

  void build() {
    for (const auto& name : clip.sheets) {
      if (auto sheet = CMN::loadSpriteSheet(name)) sheets.push_back(std::move(*sheet));
    }
    auto data = skeleton::SkeletonJson(kStoryScale).readSkeletonDataFile(*rt.files().pathForFile(clip.file));
    if (!data) {
      error = data.error;
      return;
    }
    skeleton = std::make_shared<skeleton::Skeleton>(
        data.data, group, [this](const std::string&, const skeleton::RegionAttachment& region) {
          const std::string key = CMN::attachmentPictureKey(region.name);
          const auto* sheet = CMN::findFrameSheet(sheets, key);
          return sheet ? std::shared_ptr<DisplayObject>(sheet->newFrameImage(key)) : nullptr;
        });
    state = skeleton::AnimationState::create(std::make_shared<skeleton::AnimationStateData>(data.data));
    // Looping, so that every frame measured is a frame of the animation.
    state->setAnimation(0, clip.animation, true);
    skeleton->setToSetupPose();
    skeleton->updateWorldTransform();
  }
};

void BM_HeaviestClipSetupPose(benchmark::State& state) {
  HeaviestClip c;
  if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
  state.SetLabel(c.clip.file);
  timeFrames(state, [&] {
    c.skeleton->setToSetupPose();
    c.skeleton->updateWorldTransform();
  });
}

void BM_HeaviestClipFrame(benchmark::State& state) {
  HeaviestClip c;
  if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
  state.SetLabel(c.clip.file);
  timeFrames(state, [&] {
    c.state->update(kFrameSeconds);
    c.state->apply(*c.skeleton);
    c.skeleton->updateWorldTransform();
  });
}

WordClip featureRig() {
  return {"spare_walker.json", "walk", {"story_howtosleep_frank_sprites"}};
}

void BM_FeatureRigSetupPose(benchmark::State& state) {
  HeaviestClip c(featureRig());
  if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
  state.SetLabel(c.clip.file);
  timeFrames(state, [&] {
    c.skeleton->setToSetupPose();
    c.skeleton->updateWorldTransform();
  });
}

void BM_FeatureRigFrame(benchmark::State& state) {
  HeaviestClip c(featureRig());
  if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
  state.SetLabel(c.clip.file);
  timeFrames(state, [&] {
    c.state->update(kFrameSeconds);
    c.state->apply(*c.skeleton);
    c.skeleton->updateWorldTransform();
  });
}

BENCHMARK(BM_HeaviestClipSetupPose)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_HeaviestClipFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FeatureRigSetupPose)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FeatureRigFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
