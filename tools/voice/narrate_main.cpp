// Speaks one scene of a story script: a WAV per plain run and per word choice, and the word starts
// of each, measured on the WAVs (before MP3 encoding).
//   morglet_narrate SCRIPT SCENE_ID WAV_ROOT TIMINGS_JSON
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "lib/audio_file.h"
#include "lib/resource_paths.h"
#include "lib/scene_narration.h"
#include "lib/tool_error.h"

using namespace morglet::voice;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: morglet_narrate SCRIPT SCENE_ID WAV_ROOT TIMINGS_JSON\n");
    return 2;
  }
  try {
    const StoryScript script = loadStoryScript(argv[1]);
    const Scene& scene = findScene(script, argv[2]);
    SpeechSynth synth(storyVoice());
    nlohmann::ordered_json timings = nlohmann::ordered_json::object();
    for (const auto& piece : narrateScene(synth, scene)) {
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
