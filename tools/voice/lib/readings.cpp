/*
 * Lists the readings of a scene that must be spoken to get each sound, and looks up the words and
 * sound of a segment under a given choice.
 */
#include "readings.h"

namespace morglet::voice {

// Blanks with 3 and 2 choices give four readings, in order 0-0, 1-0, 2-0, 0-1, not all six
// combinations.
std::vector<Reading> sceneReadings(const Scene& scene) {
  const Reading first(scene.segments.size(), 0);
  std::vector<Reading> readings{first};
  for (size_t s = 0; s < scene.segments.size(); ++s) {
    // Starts at 1 because choice 0 is already in the first reading. A plain run has no choices and
    // adds nothing.
    for (size_t c = 1; c < scene.segments[s].choices.size(); ++c) {
      Reading reading = first;
      reading[s] = c;
      readings.push_back(reading);
    }
  }
  return readings;
}

std::vector<std::string> printedWords(const Segment& segment, size_t choice) {
  if (segment.isBlank) return segment.choices[choice].print;
  std::vector<std::string> words;
  for (const auto& w : segment.words) words.push_back(w.text);
  return words;
}

const std::string& segmentAudio(const Segment& segment, size_t choice) {
  return segment.isBlank ? segment.choices[choice].audio : segment.audio;
}

}  // namespace morglet::voice
