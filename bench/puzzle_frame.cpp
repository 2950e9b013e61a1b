// One frame of a letter puzzle with eight letters, all floating, wobbling, glancing and bobbing:
// the engine's update of that frame alone (timers, transitions, frame listeners; no drawing), as a
// share of a 60 Hz frame. Goal: under 0.5%.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "CMN/GlobalConfig.h"
#include "FrameShare.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/system/FileSystem.h"
#include "zadozudavu/PuzzlePlayDecorator.h"

using namespace platform;

namespace {

constexpr const char* kWord = "headlamb";  // eight letters whose rows are built in

void writePicture(const std::string& root, const std::string& name, int w, int h) {
  const std::string path = files::join(root, name);
  files::makeFolders(path.substr(0, path.rfind('/')));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xffffffff);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

// The puzzle's pictures and modules; its sounds are left out, which only silences the letters.
void writeResources(const std::string& root) {
  for (const char c : std::string(kWord)) {
    writePicture(root, "zadozudavu/images/letter_low_" + std::string(1, c) + ".png", 40, 101);
  }
  writePicture(root, "zadozudavu/images/morglet_letter_eye.png", 32, 32);
  writePicture(root, "zadozudavu/images/mask_eye.png", 24, 24);
  writePicture(root, "zadozudavu/images/Hint_Arrow.png", 100, 28);
  files::writeText(files::join(root, "zadozudavu/letter_table.json"), "{}");
  files::writeText(files::join(root, "zadozudavu/morglet_letter_eye.json"), R"({
    "sheet": {"frames": [{"x": 2, "y": 2, "width": 17, "height": 17},
                         {"x": 11, "y": 21, "width": 16, "height": 6},
                         {"x": 2, "y": 21, "width": 7, "height": 7}],
              "sheetContentWidth": 32, "sheetContentHeight": 32},
    "frameIndex": {"eye": 1, "eye_blink": 2, "eye_pupil": 3}})");
}

void BM_PuzzleFrame(benchmark::State& state) {
  const LogSink quiet = setLogSink([](const std::string&) {});
  {
    HeadlessRuntime rt;
    const std::string root = files::join(rt.dataFolder(), "res");
    writeResources(root);
    rt.files().setRoot(Directory::resource, root);
    CMN::globals().kScreenWidth = 480;
    CMN::globals().kScreenHeight = 320;
    seedRandom(1);
    auto puzzle = make<zadozudavu::PuzzlePlayDecorator>();
    puzzle->x = 240;
    puzzle->y = 160;
    rt.stage().insert(puzzle);
    puzzle->decorate(kWord, "audio/word.mp3");
    puzzle->startPuzzleGamePlay();
    rt.advance(1100);  // every wobble has begun
    state.counters["transitions"] = rt.transitions().activeCount();
    timeFrames(state, [&] { rt.advance(rt.frameInterval()); });
    puzzle->clean();
  }
  setLogSink(quiet);
}

BENCHMARK(BM_PuzzleFrame)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
