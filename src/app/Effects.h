#pragma once
#include <string>

#include "platform/particles/ParticleSystem.h"

namespace app {

// The emitters of the story's three effects, which the story scene starts.
inline constexpr const char* kSmokeEmitter = "E1";
inline constexpr const char* kSparkleEmitter = "E2";
inline constexpr const char* kSparkle2Emitter = "E3";

// A ready-made effect: one particle type attached to an emitter of its own.
struct Effect {
  std::string typeName;
  platform::particles::ParticleType type;
  std::string emitterName;
  platform::particles::EmitterSettings emitter;
  double rate = 0;        // particles per second
  double durationMs = 0;  // of each start
};

// The effects' particle type names, by which an app finds each effect's own layer.
inline constexpr const char* kSmokeType = "Smoke";
inline constexpr const char* kSparkleType = "Sparkle";
inline constexpr const char* kSparkle2Type = "Sparkle2";

// Creates the effect's type and emitter and attaches one to the other; false, with a log line, when
// any step fails.
bool addEffect(platform::particles::ParticleSystem& system, const Effect& effect);

// A puff of grey smoke from a ring of radius 20, each puff thinning out over its life: type "Smoke",
// emitter "E1". The emitter sits at the origin; the app moves it where the puff belongs before each
// start.
Effect smoke();
// Coloured stars, added together, from a level line, each fading over its life: type "Sparkle",
// emitter "E2".
Effect sparkle(double x, double y, double lineLength);
// A burst of coloured stars from a ring of radius 10 that fade after a moment: type "Sparkle2",
// emitter "E3".
Effect sparkle2(double x, double y);

}  // namespace app
