// Speaks one short text (plain words, or phonemes in [[...]]) into a WAV trimmed to the voice, with an
// optional rest after it.
//   morglet_say TEXT OUT_WAV [--tail SECONDS] [--pitch 0-100] [--rate WPM] [--voice NAME] [--engine E]
// Letters and phonics use the letter voice as it is; the options exist for sound effects made of voices.
// --engine festival says plain text in the story's voice instead (to compare the letters of both).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "lib/audio_file.h"
#include "lib/espeak_synth.h"
#include "lib/festival_synth.h"
#include "lib/tool_error.h"

using namespace morglet::voice;

namespace {

constexpr int kSilenceThreshold = 150;
constexpr double kEdgeFadeSeconds = 0.003;

struct Request {
  std::string text;
  std::string out;
  double tail = 0.05;
  VoiceSettings voice = letterVoice();
  bool festival = false;
};

Request parse(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0)
    throw ToolError("usage: morglet_say TEXT OUT_WAV [--tail S] [--pitch P] [--rate R] [--voice V]");
  Request r{argv[1], argv[2]};
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const char* value = argv[i + 1];
    if (option == "--tail")
      r.tail = std::atof(value);
    else if (option == "--pitch")
      r.voice.pitch = std::atoi(value);
    else if (option == "--rate")
      r.voice.rate = std::atoi(value);
    else if (option == "--voice")
      r.voice.voice = value;
    else if (option == "--engine" && (std::string(value) == "festival" || std::string(value) == "espeak"))
      r.festival = std::string(value) == "festival";
    else
      throw ToolError("unknown option " + option);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Request request = parse(argc, argv);
    const std::unique_ptr<SpeechSynth> synth =
        request.festival ? std::unique_ptr<SpeechSynth>(std::make_unique<FestivalSynth>())
                         : std::make_unique<EspeakSynth>(request.voice);
    Pcm pcm = synth->speak(request.text).pcm;
    trimLeadingSilence(pcm, kSilenceThreshold);
    trimTrailingSilence(pcm, kSilenceThreshold);
    if (pcm.samples.empty()) throw ToolError("\"" + request.text + "\" gave no sound");
    fadeEdges(pcm, kEdgeFadeSeconds);
    appendSilence(pcm, request.tail);
    writeWav(request.out, pcm);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morglet_say: %s\n", e.what());
    return 1;
  }
  return 0;
}
