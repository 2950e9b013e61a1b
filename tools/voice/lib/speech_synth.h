#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pcm.h"

namespace morglet::voice {

struct VoiceSettings {
  std::string voice;  // espeak voice name with an optional "+variant"
  int rate = 175;     // words per minute
  int pitch = 50;     // 0 to 100
  int range = 50;     // 0 to 100
};

// The one voice that tells the story and names the letters.
VoiceSettings storyVoice();

struct WordEvent {
  int textPosition = 0;  // counted from 1 in characters of the spoken text
  int length = 0;        // characters
  size_t sample = 0;     // where the word begins in the sound
};

struct Utterance {
  Pcm pcm;
  std::vector<WordEvent> words;
};

// espeak-ng keeps one engine per process, so there is one synthesiser at a time.
class SpeechSynth {
 public:
  explicit SpeechSynth(const VoiceSettings& settings);
  ~SpeechSynth();
  SpeechSynth(const SpeechSynth&) = delete;
  SpeechSynth& operator=(const SpeechSynth&) = delete;

  // Text may carry phonemes in [[...]]. No pause is added after the last word.
  Utterance speak(const std::string& text);

 private:
  int rate_ = 0;
};

}  // namespace morglet::voice
