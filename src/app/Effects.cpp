/*
 * Builds three particle effects as plain data and registers them with a particle system. The
 * builders start from one shared particle recipe and one shared emitter recipe, then set how the
 * particles fade. Nothing reaches the particle system until addEffect is handed the result, so a
 * caller can still adjust the returned Effect before that.
 */
#include "app/Effects.h"

namespace app {
namespace {

using platform::BlendMode;
using platform::particles::EmissionArea;
using platform::particles::EmitterSettings;
using platform::particles::ParticleSystem;
using platform::particles::ParticleType;

// What the three effects share: one second of life, flying every way, growing and turning.
ParticleType spinningGrower(const char* picture, double size, BlendMode blend, double speed,
                            double speedVariation) {
  ParticleType t;
  t.imagePath = picture;
  t.imageWidth = t.imageHeight = size;
  t.blendMode = blend;
  t.lifeSpan = 1000;
  t.velocityStart = speed;
  t.velocityVariation = speedVariation;
  t.alphaStart = 1;
  t.scaleStart = 0.1;
  t.scaleVariation = 0.4;
  t.scaleInSpeed = 3;
  t.rotationVariation = 360;
  t.rotationChange = 90;
  return t;
}

// Opacity falls from 1 to 0 over the particle's one second, so a burst thins out instead of
// vanishing at full strength.
void fadeOverLife(ParticleType& type) {
  // With lifeSpan 1000 this gives a speed of 1; a life of 500 would give 2, so the particle would
  // still reach zero just as it ends. lifeSpan must therefore be set before this runs.
  type.fadeOutSpeed = 1000 / type.lifeSpan;
  type.fadeOutDelay = 0;
}

// A spread of 360 covers the full circle, so the base angle of 0 has no influence on where
// particles fly.
EmitterSettings everyWay(double x, double y, EmissionArea area) {
  return {.x = x, .y = y, .area = area, .angle = 0, .directionVariation = 360};
}

constexpr const char* kStars = "images/particle_colored_stars.png";

}  // namespace

bool addEffect(ParticleSystem& system, const Effect& effect) {
  // The chain stops at the first step that fails, and what the earlier steps created stays in the
  // system. Attaching comes last because it refers to both the type and the emitter by name.
  return system.createParticleType(effect.typeName, effect.type) &&
         system.createEmitter(effect.emitterName, effect.emitter) &&
         system.attachParticleType(effect.emitterName, effect.typeName, effect.rate, effect.durationMs);
}

// One start emits about 100 particles, 100 a second for 1000 ms. The last of them live another
// second, so the smoke is gone about two seconds after the start.
Effect smoke() {
  Effect e{.typeName = kSmokeType,
           .type = spinningGrower("images/particle_grey_smoke.png", 160, BlendMode::normal, 500, 50),
           .emitterName = kSmokeEmitter,
           .emitter = everyWay(0, 0, EmissionArea::ring(20)),
           .rate = 100,
           .durationMs = 1000};
  fadeOverLife(e.type);
  return e;
}

Effect sparkle(double x, double y, double lineLength) {
  Effect e{.typeName = kSparkleType,
           .type = spinningGrower(kStars, 32, BlendMode::add, 30, 5),
           .emitterName = kSparkleEmitter,
           .emitter = everyWay(x, y, EmissionArea::line(lineLength)),
           .rate = 200,
           .durationMs = 1000};
  fadeOverLife(e.type);
  return e;
}

// The stars fly at 300 against 30 in sparkle, so they burst outward where those linger near their
// line.
Effect sparkle2(double x, double y) {
  Effect e{.typeName = kSparkle2Type,
           .type = spinningGrower(kStars, 32, BlendMode::add, 300, 5),
           .emitterName = kSparkle2Emitter,
           .emitter = everyWay(x, y, EmissionArea::ring(10)),
           .rate = 200,
           .durationMs = 1000};
  e.type.alphaVariation = 0.1;
  e.type.fadeInSpeed = 10;
  // Set by hand in place of fadeOverLife: fading waits for the delay of 300 and then runs at half
  // the speed which that function gives a one-second life.
  e.type.fadeOutSpeed = 0.5;
  e.type.fadeOutDelay = 300;
  return e;
}

}  // namespace app
