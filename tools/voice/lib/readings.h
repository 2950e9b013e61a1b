#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "story_script.h"

namespace morglet::voice {

// The chosen choice per segment (ignored for plain runs).
using Reading = std::vector<size_t>;

// Every blank at its first choice, then each further choice of each blank with the others at their
// first: the readings in which every sound of the scene is heard once in its sentence.
std::vector<Reading> sceneReadings(const Scene& scene);

std::vector<std::string> printedWords(const Segment& segment, size_t choice);
// The sound that tells a segment with the given choice.
const std::string& segmentAudio(const Segment& segment, size_t choice);

}  // namespace morglet::voice
