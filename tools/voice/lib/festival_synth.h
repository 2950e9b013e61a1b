#pragma once

#include <string>

#include "process.h"
#include "speech_synth.h"

namespace morglet::voice {

// Festival with an HTS voice, run as its own program for each text. The word starts come from
// Festival's utterance structure: each token of the text is one word of ours, and it starts where the
// first segment of its first word starts.
class FestivalSynth : public SpeechSynth {
 public:
  // pace below 1 speaks more slowly than the voice's own rate.
  explicit FestivalSynth(std::string voice = "cmu_us_slt_arctic_hts", double pace = 0.85, int rate = 22050);
  Utterance speak(const std::string& text) override;

 private:
  std::string voice_;
  double pace_;
  int rate_;
  TempFolder work_;
};

}  // namespace morglet::voice
