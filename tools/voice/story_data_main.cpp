// Writes the story data module and the narration length of every word clip, from the story script and
// the narration: word starts measured on the WAVs, moved by the delay measured on each MP3. Fails when
// a line of any state of a scene's text is too wide for the read-along.
//   morglet_story_data SCRIPT FONT WAV_ROOT RESOURCES DURATIONS_JSON TIMINGS_JSON...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "lib/audio_file.h"
#include "lib/mp3_delay.h"
#include "lib/resource_paths.h"
#include "lib/story_data.h"
#include "lib/text_layout.h"
#include "lib/tool_error.h"

using namespace morglet::voice;

namespace {

// The read-along's layout: game font at 18, a fifth of it between words, and lines narrow enough to
// sit inside the scroll picture behind the text.
constexpr int kFontSize = 18;
constexpr double kWordGap = kFontSize / 5.0;
constexpr double kMaxLineWidth = 440;
constexpr double kMaxDelaySeconds = 0.2;

struct Paths {
  std::string wavRoot;
  std::string resources;
};

// The first word lights when its sound starts; the others when the player reaches them, which is
// the measured encoder delay later than in the WAV.
SoundTiming measured(const Paths& paths, const std::string& audio, const nlohmann::json& raw) {
  const Pcm wav = readAudio(wavFor(paths.wavRoot, audio));
  const Pcm mp3 = readAudio(paths.resources + "/" + audio);
  const size_t delay = measureDelay(wav, mp3, wav.samplesFor(kMaxDelaySeconds));
  SoundTiming timing{raw.at("starts").get<std::vector<double>>(), mp3.seconds()};
  for (size_t i = 1; i < timing.starts.size(); ++i) timing.starts[i] += double(delay) / mp3.rate;
  std::printf("  %s: %.3f s, encoder delay %zu samples (%.1f ms)\n", audio.c_str(), timing.seconds, delay,
              1000.0 * double(delay) / mp3.rate);
  return timing;
}

TimingTable loadTimings(const Paths& paths, int count, char** files) {
  TimingTable table;
  for (int i = 0; i < count; ++i) {
    std::ifstream in(files[i]);
    if (!in) throw ToolError(std::string("cannot read ") + files[i]);
    const nlohmann::json pieces = nlohmann::json::parse(in);
    for (const auto& [audio, raw] : pieces.items()) table[audio] = measured(paths, audio, raw);
  }
  return table;
}

void checkLayout(const StoryScript& script, const std::string& font) {
  const FontMeter meter(font, kFontSize);
  std::vector<std::string> problems;
  for (const auto& scene : script.scenes) {
    const LayoutReport report = checkSceneLayout(scene, meter, kWordGap, kMaxLineWidth);
    std::printf("  %s: widest line %.1f of %.0f\n", scene.id.c_str(), report.widest.width, kMaxLineWidth);
    problems.insert(problems.end(), report.problems.begin(), report.problems.end());
  }
  for (const auto& p : problems) std::fprintf(stderr, "morglet_story_data: %s\n", p.c_str());
  if (!problems.empty()) throw ToolError("text does not fit the read-along lines");
}

void writeJson(const std::filesystem::path& path, const nlohmann::ordered_json& value) {
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path);
  out << value.dump(2) << '\n';
  if (!out) throw ToolError("cannot write " + path.string());
}

std::string modulePath(const std::string& resources, std::string module) {
  for (char& ch : module)
    if (ch == '.') ch = '/';
  return resources + "/" + module + ".json";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr,
                 "usage: morglet_story_data SCRIPT FONT WAV_ROOT RESOURCES DURATIONS_JSON TIMINGS_JSON...\n");
    return 2;
  }
  try {
    const StoryScript script = loadStoryScript(argv[1]);
    checkLayout(script, argv[2]);
    const Paths paths{argv[3], argv[4]};
    const TimingTable timings = loadTimings(paths, argc - 6, argv + 6);
    checkStoryScript(script, timings);
    writeJson(modulePath(paths.resources, script.module), storyData(script, timings));
    writeJson(argv[5], clipDurations(script, timings));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morglet_story_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
