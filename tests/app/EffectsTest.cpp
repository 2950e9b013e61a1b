#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Effects.h"
#include "platform/particles/ParticleFixture.h"

using namespace platform;
using namespace platform::particles;
using namespace app;
using platform::testing::ParticleBench;

namespace {

// The three effects as the app places them, the smoke moved from the origin as the app does.
std::vector<Effect> placedEffects() {
  Effect puff = smoke();
  puff.emitter.x = 100;
  puff.emitter.y = 80;
  return {puff, sparkle(240, 295, 480), sparkle2(240, 160)};
}

struct EffectsBench : ParticleBench {
  EffectsBench() {
    res.writePng("images/particle_grey_smoke.png", 16, 16);
    res.writePng("images/particle_colored_stars.png", 8, 8);
    for (const Effect& e : placedEffects()) EXPECT_TRUE(addEffect(*system, e)) << e.typeName;
  }
};

// How far from its emitter a particle can lie after one frame: where its area lets it start, plus
// its fastest flight for the length of a frame.
double reachAfter(const Effect& e, double frameMs) {
  const auto& area = e.emitter.area;
  const double start = area.shape == EmissionArea::Shape::line ? area.size / 2 : area.size;
  return start + (e.type.velocityStart + e.type.velocityVariation) * std::ceil(frameMs) / 1000;
}

TEST(ParticleEffects, EachBurstsFromItsEmitterForItsDurationAndIsGoneALifeSpanLater) {
  const auto effects = placedEffects();
  for (const Effect& e : effects) {
    EffectsBench bench;
    EXPECT_EQ(bench.system->emitterCount(), static_cast<int>(effects.size()));
    EXPECT_EQ(bench.system->particleTypeCount(), static_cast<int>(effects.size()));
    bench.system->startEmitter(e.emitterName);
    const double frame = bench.res.rt.frameInterval();
    bench.advanceTo(frame);
    const auto first = bench.sprites();
    ASSERT_FALSE(first.empty()) << e.typeName;
    for (const auto& p : first) {
      EXPECT_EQ(p->name, e.typeName);
      EXPECT_EQ(p->blendMode, e.type.blendMode) << e.typeName;
      EXPECT_EQ(p->width(), e.type.imageWidth) << e.typeName;
      EXPECT_LE(std::hypot(p->x - e.emitter.x, p->y - e.emitter.y), reachAfter(e, frame)) << e.typeName;
      EXPECT_LE(p->alpha, 1) << e.typeName;
    }
    bench.advanceTo(e.durationMs);
    EXPECT_GT(bench.system->particleCount(), 0) << e.typeName;
    bench.advanceTo(e.durationMs + e.type.lifeSpan);
    EXPECT_EQ(bench.system->particleCount(), 0) << e.typeName;
    EXPECT_FALSE(bench.system->isUpdating()) << e.typeName;
  }
}

// A burst thins out over its second: the smoke so that what it covers shows through soon, the
// sparkle line so that it leaves the text it lies under. The finale's burst keeps its own later fade.
TEST(ParticleEffects, OpacityOverTheParticlesLife) {
  const struct {
    const char* name;
    ParticleType type;
    double at250, at500, at900;
  } cases[] = {
      {"Smoke", smoke().type, 0.75, 0.5, 0.1},
      {"Sparkle", sparkle(0, 0, 100).type, 0.75, 0.5, 0.1},
      {"Sparkle2", sparkle2(0, 0).type, 1, 0.9, 0.7},
  };
  const ParticleStart born{.alpha = 1};
  for (const auto& c : cases) {
    EXPECT_NEAR(poseAt(c.type, born, 0).alpha, 1, 1e-9) << c.name;
    EXPECT_NEAR(poseAt(c.type, born, 250).alpha, c.at250, 1e-9) << c.name;
    EXPECT_NEAR(poseAt(c.type, born, 500).alpha, c.at500, 1e-9) << c.name;
    EXPECT_NEAR(poseAt(c.type, born, 900).alpha, c.at900, 1e-9) << c.name;
  }
}

}  // namespace
