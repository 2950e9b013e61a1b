/*
 * Picks a start point for a letter by drawing random points in the field until one collides with
 * nothing. chooseLetterPosition() draws the candidates and acceptable() tests each against the
 * word band, the letters already placed and the areas to avoid. Nothing is remembered between
 * calls, so the caller has to add each chosen point to `placed` before asking for the next.
 */
#include "zadozudavu/LetterScatter.h"

#include "CMN/KPUtil/Geometry.h"
#include "platform/core/Random.h"

namespace zadozudavu {
namespace {

// A whole number from the margin to the far edge less the margin, both truncated, moved so that the
// area is centred on `centre`.
double drawAcross(double size, double margin, double centre) {
  // With size 400, margin 50 and centre 300 the draw runs from 50 to 350 and the result from 150
  // to 450.
  return platform::randomInt(static_cast<int>(margin), static_cast<int>(size - margin)) - size / 2 + centre;
}

bool strictlyInside(const platform::Bounds& box, platform::Point p) {
  // A point on the edge counts as outside, and an empty box contains nothing.
  return !box.empty && p.x > box.xMin && p.x < box.xMax && p.y > box.yMin && p.y < box.yMax;
}

bool acceptable(const ScatterField& field, const std::vector<PlacedLetter>& placed, double letterHeight,
                platform::Point p) {
  if (strictlyInside(field.wordBand, p)) return false;
  for (const PlacedLetter& other : placed) {
    if (CMN::KPUtil::calcDistance(p.x, p.y, other.at.x, other.at.y) < kLetterSpacing * other.height)
      return false;
  }
  for (const AreaToAvoid& area : field.areasToAvoid) {
    if (CMN::KPUtil::calcDistance(p.x, p.y, area.x, area.y) < area.radius + kAreaSpacing * letterHeight)
      return false;
  }
  return true;
}

}  // namespace

platform::Point chooseLetterPosition(const ScatterField& field, const std::vector<PlacedLetter>& placed,
                                     double letterHeight) {
  platform::Point candidate;
  for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
    candidate = {drawAcross(field.width, field.margin, field.centreX),
                 drawAcross(field.height, field.margin, field.centreY)};
    if (acceptable(field, placed, letterHeight, candidate)) break;
  }
  return candidate;
}

}  // namespace zadozudavu
