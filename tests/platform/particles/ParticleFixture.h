#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/particles/ParticleSystem.h"
#include "support/ResourceFolder.h"

namespace platform::testing {

// A runtime on the virtual clock with a picture to draw, and a particle system whose layer is on the stage.
struct ParticleBench {
  support::ResourceFolder res;
  std::unique_ptr<particles::ParticleSystem> system;

  explicit ParticleBench(std::uint64_t seed = 1) {
    res.writePng("dot.png", 4, 4);
    seedRandom(seed);
    system = std::make_unique<particles::ParticleSystem>(res.rt);
    res.rt.stage().insert(system->layer());
  }

  // A 10 x 10 particle that stays where it is born, as it is born, for a long time.
  static particles::ParticleType still() {
    particles::ParticleType t;
    t.imagePath = "dot.png";
    t.imageWidth = t.imageHeight = 10;
    t.lifeSpan = 100000;
    return t;
  }

  // Type and emitter under one name, started at once.
  void run(const std::string& name, const particles::ParticleType& type, const particles::EmitterSettings& at,
           double rate, double duration) {
    system->createParticleType(name, type);
    system->createEmitter(name, at);
    system->attachParticleType(name, name, rate, duration);
    system->startEmitter(name);
  }

  void advanceTo(double t) { res.rt.advance(t - res.rt.now()); }

  std::vector<std::shared_ptr<Image>> sprites() const {
    std::vector<std::shared_ptr<Image>> out;
    for (const auto& c : system->layer()->children()) out.push_back(c->as<Image>());
    return out;
  }
};

}  // namespace platform::testing
