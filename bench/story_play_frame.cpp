// The engine's update of the busiest frame of story play — the letter puzzle of the longest word
// with its letters floating, the smoke and the sparkles flying, the intro clip playing under it —
// against a frame of the same scene while the child is still choosing (ghosts floating over the
// intro clip), in the same run. Drawing is left out: a runtime on the virtual clock has no renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CMN/GlobalConfig.h"
#include "FrameShare.h"
#include "app/Ghost.h"
#include "app/QuietServices.h"
#include "app/Startup.h"
#include "app/StoryData.h"
#include "app/StoryParams.h"
#include "app/WordSelectionScene.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

using namespace platform;

namespace {

constexpr int kFramesPerSecond = 60;
// Scene 2's second blank offers the longest word of the story.
constexpr int kSceneWithLongestWord = 2;
constexpr const char* kFirstWord = "cocoa";
constexpr const char* kLongestWord = "red bus";

struct StoryPlay {
  support::TestRuntime rt;
  LogCapture quiet;
  std::string error;

  StoryPlay() {
    seedRandom(3);
    rt.files().setRoot(Directory::resource, MORGLET_RESOURCES_DIR);
    app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices());
    rt.advance(100);
    auto story = app::loadStoryData("story_howtosleep_data");
    if (story.empty()) {
      error = "no story under " MORGLET_RESOURCES_DIR;
      return;
    }
    rt.scenes().gotoScene(WordSelectionScene::kName,
                          {.params = app::StoryParams{std::move(story), kSceneWithLongestWord}});
    waitForGhosts();
  }
  ~StoryPlay() { CMN::globals() = {}; }

  WordSelectionScene& scene() {
    return *dynamic_cast<WordSelectionScene*>(rt.scenes().scene(WordSelectionScene::kName));
  }

  void waitForGhosts() { rt.advance(app::GhostWordChoice::kEntranceMs + 100); }

  bool touchGhost(const std::string& word) {
    for (const auto& ghost : rt.findByType<app::Ghost>()) {
      if (ghost->word != word || !ghost->isOnStage()) continue;
      const Point at = ghost->localToContent(0, 0);
      rt.tap(at.x, at.y);
      return true;
    }
    error = "no ghost carries " + word;
    return false;
  }

  // The first blank is filled without its puzzle; the second is chosen and its puzzle started.
  void startLongestPuzzle() {
    CMN::globals().kSkipPuzzlePlay = true;
    if (!touchGhost(kFirstWord)) return;
    CMN::globals().kSkipPuzzlePlay = false;
    waitForGhosts();
    if (!touchGhost(kLongestWord)) return;
    rt.advance(app::GhostWordChoice::kPuzzleStartMs + 100);
  }

  // The smoke and the sparkles each run one second a start: start them again every second.
  void keepEffectsRunning(std::int64_t frame) {
    if (frame % kFramesPerSecond != 0) return;
    scene().particles().startEmitter("E1");
    scene().particles().startEmitter("E2");
  }
};

void BM_StoryChoosingFrame(benchmark::State& state) {
  StoryPlay play;
  if (!play.error.empty()) return state.SkipWithError(play.error.c_str());
  timeFrames(state, [&] { play.rt.advance(play.rt.frameInterval()); });
}

void BM_StoryBusiestFrame(benchmark::State& state) {
  StoryPlay play;
  play.startLongestPuzzle();
  if (!play.error.empty()) return state.SkipWithError(play.error.c_str());
  std::int64_t frame = 0;
  timeFrames(state, [&] {
    play.keepEffectsRunning(frame++);
    play.rt.advance(play.rt.frameInterval());
  });
  state.counters["particles"] = play.scene().particles().particleCount();
}

BENCHMARK(BM_StoryChoosingFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_StoryBusiestFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
