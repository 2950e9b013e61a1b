// Listens to the narration of a story with a speech recogniser and compares what it hears with the
// text, and when it hears each word with the word timings. Every reading of every scene is played as
// the read-along plays it: its sounds back to back.
//   morglet_hear SCRIPT WAV_ROOT TIMINGS_JSON... [--max-wer W] [--min-share S] [--verbose]
// Prints one JSON line of totals; exits 1 when the word error rate is above W or fewer than S of the
// matched words start within 100 ms of their heard start.
//   morglet_hear --letters FOLDER
// Listens to FOLDER/letter_a.mp3 to letter_z.mp3 (or .wav) and prints how many names it heard right.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "lib/audio_file.h"
#include "lib/readings.h"
#include "lib/recognition.h"
#include "lib/resource_paths.h"
#include "lib/tool_error.h"

using namespace morglet::voice;

namespace {

constexpr double kTimingBound = 0.1;

struct Options {
  std::string script, wavRoot;
  std::vector<std::string> timingFiles;
  double maxWer = 1.0, minShare = 0.0;
  bool verbose = false;
};

Options parse(int argc, char** argv) {
  if (argc < 4)
    throw ToolError("usage: morglet_hear SCRIPT WAV_ROOT TIMINGS_JSON... [--max-wer W] [--min-share S]");
  Options o{argv[1], argv[2], {}};
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--max-wer" && i + 1 < argc)
      o.maxWer = std::stod(argv[++i]);
    else if (a == "--min-share" && i + 1 < argc)
      o.minShare = std::stod(argv[++i]);
    else if (a == "--verbose")
      o.verbose = true;
    else
      o.timingFiles.push_back(a);
  }
  return o;
}

std::map<std::string, std::vector<double>> loadStarts(const std::vector<std::string>& files) {
  std::map<std::string, std::vector<double>> starts;
  for (const auto& file : files) {
    std::ifstream in(file);
    const auto timings = nlohmann::json::parse(in, nullptr, false);
    if (!timings.is_object()) throw ToolError("cannot read timings " + file);
    for (const auto& [audio, entry] : timings.items())
      starts[audio] = entry.at("starts").get<std::vector<double>>();
  }
  return starts;
}

Agreement hearReading(const Options& o, const Scene& scene, const Reading& reading,
                      const std::map<std::string, std::vector<double>>& starts) {
  Pcm played;
  std::vector<std::string> words;
  std::vector<double> wordStarts;
  for (size_t s = 0; s < scene.segments.size(); ++s) {
    const std::string& audio = segmentAudio(scene.segments[s], reading[s]);
    const Pcm piece = readAudio(wavFor(o.wavRoot, audio));
    played.rate = piece.rate;
    const double offset = played.seconds();
    for (const auto& w : printedWords(scene.segments[s], reading[s])) words.push_back(normalisedWord(w));
    for (double start : starts.at(audio)) wordStarts.push_back(offset + start);
    played.samples.insert(played.samples.end(), piece.samples.begin(), piece.samples.end());
  }
  const auto heard = recognise(played);
  if (o.verbose) {
    std::string line;
    for (const auto& h : heard) line += h.text + " ";
    std::fprintf(stderr, "%s: heard \"%s\"\n", scene.id.c_str(), line.c_str());
  }
  return compare(words, wordStarts, heard, kTimingBound);
}

int hearLetters(const std::string& folder) {
  int right = 0;
  std::string wrong;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string stem = folder + "/letter_" + letter;
    const Pcm pcm = readAudio(std::filesystem::exists(stem + ".mp3") ? stem + ".mp3" : stem + ".wav");
    const std::string heard = recogniseLetter(pcm);
    if (heard == std::string(1, letter))
      ++right;
    else
      wrong += std::string(1, letter) + ":" + heard + " ";
  }
  std::printf("%s\n",
              nlohmann::json{{"letters", 26}, {"heardRight", right}, {"wrong", wrong}}.dump().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--letters") return hearLetters(argv[2]);
    const Options o = parse(argc, argv);
    const StoryScript script = loadStoryScript(o.script);
    const auto starts = loadStarts(o.timingFiles);
    Agreement total;
    for (const auto& scene : script.scenes)
      for (const auto& reading : sceneReadings(scene)) total += hearReading(o, scene, reading, starts);
    const double wer = total.words ? double(total.errors) / double(total.words) : 1.0;
    const double share = total.matched ? double(total.withinBound) / double(total.matched) : 0.0;
    std::printf("%s\n", nlohmann::json{{"words", total.words},
                                       {"errors", total.errors},
                                       {"wordErrorRate", wer},
                                       {"matched", total.matched},
                                       {"within100ms", total.withinBound},
                                       {"timingShare", share}}
                            .dump()
                            .c_str());
    return wer <= o.maxWer && share >= o.minShare ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morglet_hear: %s\n", e.what());
    return 1;
  }
}
