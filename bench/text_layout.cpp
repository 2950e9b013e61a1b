// Laying out the kid lock's exit question in the native alert's box (276 wide, size 13), from the
// string tables of this build: Japanese, which may break between any two characters and so measures
// the most candidate rows, beside English and Thai. Each as a share of a 60 Hz frame. Goal: the
// Japanese layout under 2%.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "FrameShare.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/display/Fonts.h"
#include "platform/display/Text.h"

using namespace platform;

namespace {

std::string question(const std::string& code) {
  constexpr const char* kKey = "kidLock_exitAppConfirmation";
  if (code == "en") return "Are you sure you want to exit the app? (You can change Kid Lock in Options)";
  std::ifstream in(std::string(MORGLET_RESOURCES_DIR) + "/lang_" + code + ".json");
  const auto table = nlohmann::json::parse(in, nullptr, false);
  return table.is_object() && table.contains(kKey) ? table[kKey].get<std::string>() : std::string();
}

void layOut(benchmark::State& state, const std::string& code) {
  DeviceRuntime rt;
  setTextLanguage(code);
  const std::string text = question(code);
  if (text.empty()) {
    state.SkipWithError(("no table for " + code).c_str());
    return;
  }
  auto box = newText({.text = text, .fontSize = 13, .width = 276, .align = "center"});
  timeFrames(state, [&] { box->setText(text); });
  state.counters["rows"] = static_cast<double>(box->lines().size());
}

void BM_TextLayoutJapanese(benchmark::State& state) {
  layOut(state, "ja");
}
void BM_TextLayoutEnglish(benchmark::State& state) {
  layOut(state, "en");
}
void BM_TextLayoutThai(benchmark::State& state) {
  layOut(state, "th");
}

BENCHMARK(BM_TextLayoutJapanese)->MinTime(0.5);
BENCHMARK(BM_TextLayoutEnglish)->MinTime(0.5);
BENCHMARK(BM_TextLayoutThai)->MinTime(0.5);

}  // namespace
BENCHMARK_MAIN();
