// Speaks one scene of a story script: a WAV per plain run and per word choice, and the word starts
// of each, measured on the WAVs (before MP3 encoding).
//   morglet_narrate SCRIPT SCENE_ID WAV_ROOT TIMINGS_JSON [--engine festival|espeak]
// The story is told by Festival; espeak is kept to compare the two voices.
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "lib/audio_file.h"
#include "lib/espeak_synth.h"
#include "lib/festival_synth.h"
#include "lib/resource_paths.h"
#include "lib/scene_narration.h"
#include "lib/tool_error.h"

using namespace morglet::voice;

namespace {

std::unique_ptr<SpeechSynth> storyVoice(const std::string& engine) {
  if (engine == "festival") return std::make_unique<FestivalSynth>();
  if (engine == "espeak") return std::make_unique<EspeakSynth>(letterVoice());
  throw ToolError("unknown engine " + engine);
}

}  // namespace

int main(int argc, char** argv) {
  const bool engineGiven = argc == 7 && std::string(argv[5]) == "--engine";
  if (argc != 5 && !engineGiven) {
    std::fprintf(stderr,
                 "usage: morglet_narrate SCRIPT SCENE_ID WAV_ROOT TIMINGS_JSON [--engine festival|espeak]\n");
    return 2;
  }
  try {
    const StoryScript script = loadStoryScript(argv[1]);
    const Scene& scene = findScene(script, argv[2]);
    const auto synth = storyVoice(engineGiven ? argv[6] : "festival");
    nlohmann::ordered_json timings = nlohmann::ordered_json::object();
    for (const auto& piece : narrateScene(*synth, scene)) {
      writeWav(wavFor(argv[3], piece.audio), piece.pcm);
      timings[piece.audio] = {{"starts", piece.starts}, {"seconds", piece.pcm.seconds()}};
    }
    std::ofstream out(argv[4]);
    out << timings.dump(2) << '\n';
    if (!out) throw ToolError(std::string("cannot write ") + argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morglet_narrate: %s\n", e.what());
    return 1;
  }
  return 0;
}
