#pragma once
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/display/ImageInfo.h"

namespace platform::particles {

// How one kind of particle looks and changes over its life. Times are in milliseconds, speeds per
// second, angles in degrees. A variation turns a start value into a range drawn afresh for every
// particle: [start, start + variation], except for opacity (see alphaVariation).
struct ParticleType {
  std::string imagePath;
  Directory imageDirectory = Directory::resource;
  double imageWidth = 32, imageHeight = 32;
  BlendMode blendMode = BlendMode::normal;
  Color color;  // tints the picture

  double lifeSpan = 1000;

  // Content units per second, in the direction the emitter gives.
  double velocityStart = 0, velocityVariation = 0;

  // Opacity cannot rise above 1, so its variation draws downwards: [start - variation, start].
  double alphaStart = 1, alphaVariation = 0;
  // Opacity per second, rising until full from birth on.
  double fadeInSpeed = 0;
  // Opacity per second, falling from fadeOutDelay ms of age on; a particle faded out is gone.
  double fadeOutSpeed = 0, fadeOutDelay = 0;

  double scaleStart = 1, scaleVariation = 0;
  double scaleInSpeed = 0;  // scale per second; the scale never falls below 0

  double rotationStart = 0, rotationVariation = 0;
  double rotationChange = 0;  // degrees per second
};

// A particle type ready to draw: its settings and the picture file they name, found once.
struct ParticleKind {
  std::string name;
  ParticleType settings;
  ImageFile file;
};

}  // namespace platform::particles
