// One frame of a letter puzzle with eight letters, all floating, wobbling, glancing and bobbing:
// the engine's update of that frame alone (timers, transitions, frame listeners; no drawing), as a
// share of a 60 Hz frame. Goal: under 0.5%.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CMN/GlobalConfig.h"
#include "FrameShare.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/ResourceFolder.h"
#include "zadozudavu/EyeSheetFixture.h"
#include "zadozudavu/PuzzlePlayDecorator.h"

using namespace platform;

namespace {

constexpr const char* kWord = "headlamb";  // eight letters whose rows are built in

// The puzzle's pictures and modules; its sounds are left out, which only silences the letters.
void writeResources(const support::ResourceFolder& res) {
  using zadozudavu::test::kEyeSheetSize;
  for (const char c : std::string(kWord)) {
    res.writePng("zadozudavu/images/letter_low_" + std::string(1, c) + ".png", 40, 101);
  }
  res.writePng("zadozudavu/images/morglet_letter_eye.png", kEyeSheetSize, kEyeSheetSize);
  res.writePng("zadozudavu/images/mask_eye.png", 24, 24);
  res.writePng("zadozudavu/images/Hint_Arrow.png", 100, 28);
  res.writeText("zadozudavu/letter_table.json", "{}");
  res.writeText("zadozudavu/morglet_letter_eye.json", zadozudavu::test::kEyeSheetJson);
}

void BM_PuzzleFrame(benchmark::State& state) {
  const LogSink quiet = setLogSink([](const std::string&) {});
  {
    support::ResourceFolder res;
    writeResources(res);
    DeviceRuntime& rt = res.rt;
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
