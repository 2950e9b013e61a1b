#pragma once
#include "platform/particles/Emitter.h"
#include "platform/particles/ParticleType.h"

namespace platform::particles {

// What is drawn for a particle at birth; everything after follows from it and the particle's age.
struct ParticleStart {
  double x = 0, y = 0;
  double vx = 0, vy = 0;  // units per second
  double alpha = 1, scale = 1, rotation = 0;
};

struct ParticlePose {
  double x = 0, y = 0;
  double alpha = 1, scale = 1, rotation = 0;
  bool fadedOut = false;  // the fade-out has taken every bit of opacity
};

// Draws a particle's start from the one random source, always in the same order, so a seeded run
// repeats exactly.
ParticleStart drawStart(const ParticleType& type, const EmitterSettings& emitter);

// The pose at an age in ms, computed from the start rather than stepped, so frame rate and long
// frames change nothing.
ParticlePose poseAt(const ParticleType& type, const ParticleStart& start, double age);

}  // namespace platform::particles
