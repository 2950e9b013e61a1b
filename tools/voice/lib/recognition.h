#pragma once

#include <string>
#include <vector>

#include "pcm.h"

namespace morglet::voice {

struct HeardWord {
  std::string text;
  double start = 0;  // seconds
};

// What pocketsphinx, with its general American English model, hears in the sound: an ear that knows
// nothing of the story, so that a voice that mumbles or timings that drift show.
std::vector<HeardWord> recognise(const Pcm& pcm);
// The one letter name (of a to z) the recogniser hears best in the sound, or "" for none.
std::string recogniseLetter(const Pcm& pcm);

// Lower case, letters and apostrophes only, as the recogniser writes its words.
std::string normalisedWord(const std::string& printed);

struct Agreement {
  size_t words = 0;        // words of the text
  size_t errors = 0;       // substitutions, deletions and insertions of the best alignment
  size_t matched = 0;      // words of the text heard as themselves
  size_t withinBound = 0;  // matched words whose heard start lies within the bound of ours
  Agreement& operator+=(const Agreement& other);
};

// Aligns the heard words to the text (least edits) and compares the starts of the words that match.
Agreement compare(const std::vector<std::string>& words, const std::vector<double>& starts,
                  const std::vector<HeardWord>& heard, double boundSeconds);

}  // namespace morglet::voice
