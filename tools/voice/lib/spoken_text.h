#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "speech_synth.h"

namespace morglet::voice {

// A row of words joined by single spaces, with where each word lies in the joined text, in the
// engine's counting (characters, the first one being 1).
struct SpokenText {
  std::string text;
  std::vector<int> positions;
  std::vector<int> lengths;
};

SpokenText joinWords(const std::vector<std::string>& words);

// Characters of UTF-8 text, as the engines count text positions.
int codePoints(const std::string& text);

// The sample at which each word begins. Events are matched to words by where they point in the text,
// so a word the engine splits or a stray event cannot shift the words after it. Throws when a word
// has no event or the starts do not rise.
std::vector<size_t> wordStartSamples(const SpokenText& spoken, const std::vector<WordEvent>& events);

}  // namespace morglet::voice
