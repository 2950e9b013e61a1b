#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pcm.h"

namespace morglet::voice {

struct WordEvent {
  int textPosition = 0;  // counted from 1 in characters of the spoken text
  int length = 0;        // characters
  size_t sample = 0;     // where the word begins in the sound
};

struct Utterance {
  Pcm pcm;
  std::vector<WordEvent> words;
};

// A speech engine that reports where each word of the text begins in the sound it makes.
class SpeechSynth {
 public:
  virtual ~SpeechSynth() = default;
  // No pause is added after the last word.
  virtual Utterance speak(const std::string& text) = 0;
};

}  // namespace morglet::voice
