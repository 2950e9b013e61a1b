#pragma once
#include <vector>

#include "platform/display/Geometry.h"

namespace zadozudavu {

struct AreaToAvoid {
  double x = 0, y = 0, radius = 0;
};

// Where the letters of a puzzle may start: a game area centred on the word's centre, less a margin
// at its edges, off the band around the word, and away from a few round areas.
struct ScatterField {
  double width = 0, height = 0;
  double centreX = 0, centreY = 0;
  double margin = 0;
  platform::Bounds wordBand;
  std::vector<AreaToAvoid> areasToAvoid;
};

struct PlacedLetter {
  platform::Point at;
  double height = 0;  // unscaled
};

inline constexpr int kPlacementAttempts = 100;
// How near a letter may start to one placed before it, in that letter's heights.
inline constexpr double kLetterSpacing = 0.7;
// How near it may start to an area to avoid, beyond the area's radius, in its own heights.
inline constexpr double kAreaSpacing = 0.5;

// The first candidate drawn that lies off the band, far enough from every letter placed before and
// from every area to avoid; when 100 candidates fail, the last of them.
platform::Point chooseLetterPosition(const ScatterField& field, const std::vector<PlacedLetter>& placed,
                                     double letterHeight);

}  // namespace zadozudavu
