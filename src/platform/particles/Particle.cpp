/*
 * Computes particle motion in closed form: drawStart() makes all the random choices once, at
 * birth, and poseAt() derives position, size, rotation and opacity from them and the age. poseAt()
 * draws nothing and keeps no state, so ages may be asked for in any order.
 */
#include "platform/particles/Particle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace platform::particles {
namespace {

constexpr double kDegrees = M_PI / 180.0;

double upTo(double start, double variation) {
  return start + variation * randomReal();
}

Point placeIn(const EmissionArea& area, double x, double y) {
  // Drawn even for a point, which does not use it, so the shape does not shift the random numbers
  // that follow.
  const double draw = randomReal();
  switch (area.shape) {
    case EmissionArea::Shape::ring:
      return {x + area.size * std::cos(draw * 2 * M_PI), y + area.size * std::sin(draw * 2 * M_PI)};
    case EmissionArea::Shape::line:
      // With a length of 200, a draw of 0.25 lands 50 left of the centre.
      return {x + (draw - 0.5) * area.size, y};
    case EmissionArea::Shape::point:
      break;
  }
  return {x, y};
}

}  // namespace

ParticleStart drawStart(const ParticleType& type, const EmitterSettings& emitter) {
  ParticleStart s;
  const Point at = placeIn(emitter.area, emitter.x, emitter.y);
  s.x = at.x;
  s.y = at.y;
  // An angle of 90 with a variation of 40 and a draw of 0.75 gives 100 degrees. Reordering these
  // draws would change what a seeded run produces.
  const double direction = (emitter.angle + (randomReal() - 0.5) * emitter.directionVariation) * kDegrees;
  const double speed = upTo(type.velocityStart, type.velocityVariation);
  s.vx = speed * std::cos(direction);
  s.vy = speed * std::sin(direction);
  // Variation only lowers the opacity here, whereas upTo() adds it for speed, scale and rotation.
  s.alpha = std::clamp(type.alphaStart - type.alphaVariation * randomReal(), 0.0, 1.0);
  s.scale = upTo(type.scaleStart, type.scaleVariation);
  s.rotation = upTo(type.rotationStart, type.rotationVariation);
  return s;
}

ParticlePose poseAt(const ParticleType& type, const ParticleStart& start, double age) {
  const double seconds = age / 1000.0;
  ParticlePose p;
  p.x = start.x + start.vx * seconds;
  p.y = start.y + start.vy * seconds;
  p.scale = std::max(0.0, start.scale + type.scaleInSpeed * seconds);
  p.rotation = start.rotation + type.rotationChange * seconds;
  double alpha = start.alpha;
  // Capped before the fade-out is subtracted, so a long fade-in stores no surplus opacity that
  // would delay fading.
  if (type.fadeInSpeed > 0) alpha = std::min(1.0, alpha + type.fadeInSpeed * seconds);
  // At age 1500 with a delay of 1000, fading is 0.5 seconds; a speed of 1 then takes away 0.5.
  const double fading = std::max(0.0, age - type.fadeOutDelay) / 1000.0;
  if (type.fadeOutSpeed > 0 && fading > 0) {
    alpha -= type.fadeOutSpeed * fading;
    // Set only by the fade-out, so a particle that starts at zero opacity to fade in does not
    // count as finished.
    p.fadedOut = alpha <= 0;
  }
  p.alpha = std::clamp(alpha, 0.0, 1.0);
  return p;
}

}  // namespace platform::particles
