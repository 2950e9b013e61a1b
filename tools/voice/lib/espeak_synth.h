#pragma once

#include <string>

#include "speech_synth.h"

namespace morglet::voice {

struct VoiceSettings {
  std::string voice;  // espeak voice name with an optional "+variant"
  int rate = 175;     // words per minute
  int pitch = 50;     // 0 to 100
  int range = 50;     // 0 to 100
};

// The voice that names the letters and says their sounds (and tells the story when espeak is asked
// to, for comparison): espeak takes phonemes as input, so a sound
// such as a bare "sss" comes out as written.
VoiceSettings letterVoice();

// espeak-ng keeps one engine per process, so there is one synthesiser at a time.
class EspeakSynth : public SpeechSynth {
 public:
  explicit EspeakSynth(const VoiceSettings& settings);
  ~EspeakSynth() override;
  EspeakSynth(const EspeakSynth&) = delete;
  EspeakSynth& operator=(const EspeakSynth&) = delete;

  // Text may carry phonemes in [[...]].
  Utterance speak(const std::string& text) override;

 private:
  int rate_ = 0;
};

}  // namespace morglet::voice
