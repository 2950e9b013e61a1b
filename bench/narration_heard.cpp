// How well an independent ear (pocketsphinx) hears the story's narration, for the Festival voice the
// story ships with and for the espeak voice it had before: the word error rate over every reading of
// every scene, and the share of heard words that start within 100 ms of their word timing; and how
// many of the 26 letter names each voice says so that the recogniser, told to expect one letter, hears
// the right one.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

const std::string kVoiceTools = MORGLET_VOICE_TOOLS_DIR;
const std::string kScript = MORGLET_STORY_SCRIPT;
const std::string kLetterSounds = MORGLET_RESOURCES_DIR "/zadozudavu/audio";
const char* const kScenes[] = {"scene1", "scene2", "scene3"};

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

std::string printedBy(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), int(buffer.size()), p)) out += buffer.data();
    pclose(p);
  }
  return out;
}

// The build names a scene's timings after the story's folder, as "<folder>_<scene>.timings.json".
std::string storyFolder() {
  std::ifstream in(kScript);
  const auto script = nlohmann::json::parse(in, nullptr, false);
  return script.is_object() ? script.value("folder", "") : "";
}

// Narrates the story with the engine into folder (unless the build already did) and listens to it.
nlohmann::json heard(const std::string& speech, const std::string& engine, bool narrate) {
  std::string timings;
  const std::string folder = storyFolder();
  for (const char* scene : kScenes) {
    const std::string file = speech + "/" + folder + "_" + scene + ".timings.json";
    if (narrate)
      printedBy(kVoiceTools + "/morglet_narrate " + quoted(kScript) + " " + scene + " " +
                quoted(speech + "/narration") + " " + quoted(file) + " --engine " + engine);
    timings += " " + quoted(file);
  }
  const std::string report = printedBy(kVoiceTools + "/morglet_hear " + quoted(kScript) + " " +
                                       quoted(speech + "/narration") + timings);
  return nlohmann::json::parse(report, nullptr, false);
}

double lettersHeardRight(const std::string& folder) {
  const auto report = nlohmann::json::parse(
      printedBy(kVoiceTools + "/morglet_hear --letters " + quoted(folder)), nullptr, false);
  return report.is_object() ? report["heardRight"].get<double>() : -1;
}

// The letter names as the story's Festival voice says them, into folder.
void sayLettersWithFestival(const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (char letter = 'a'; letter <= 'z'; ++letter)
    printedBy(kVoiceTools + "/morglet_say " + letter + " " + quoted(folder + "/letter_" + letter + ".wav") +
              " --engine festival");
}

void BM_NarrationHeard(benchmark::State& state) {
  const auto espeakFolder = std::filesystem::temp_directory_path() / "morglet-bench-espeak";
  nlohmann::json festival, espeak;
  for (auto _ : state) {
    festival = heard(kVoiceTools + "/speech", "festival", false);
    espeak = heard(espeakFolder.string(), "espeak", true);
  }
  const auto festivalLetters = espeakFolder / "festival-letters";
  sayLettersWithFestival(festivalLetters.string());
  state.counters["espeak_letters_right"] = lettersHeardRight(kLetterSounds);
  state.counters["festival_letters_right"] = lettersHeardRight(festivalLetters.string());
  std::filesystem::remove_all(espeakFolder);
  if (!festival.is_object() || !espeak.is_object()) {
    state.SkipWithError("the recogniser gave no report");
    return;
  }
  state.counters["festival_wer"] = festival["wordErrorRate"].get<double>();
  state.counters["festival_timing_share"] = festival["timingShare"].get<double>();
  state.counters["espeak_wer"] = espeak["wordErrorRate"].get<double>();
  state.counters["espeak_timing_share"] = espeak["timingShare"].get<double>();
  state.counters["words"] = festival["words"].get<double>();
}
BENCHMARK(BM_NarrationHeard)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
