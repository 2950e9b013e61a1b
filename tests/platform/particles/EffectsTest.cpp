#include <gtest/gtest.h>

#include <cmath>

#include "platform/particles/Effects.h"
#include "platform/particles/ParticleFixture.h"

using namespace platform;
using namespace platform::particles;
using platform::testing::ParticleBench;

namespace {

struct EffectsBench : ParticleBench {
  EffectsBench() {
    res.writePng("images/particle_grey_smoke.png", 16, 16);
    res.writePng("images/particle_colored_stars.png", 8, 8);
    EXPECT_TRUE(addEffect(*system, smoke()));
    EXPECT_TRUE(addEffect(*system, sparkle(240, 295, 480)));
    EXPECT_TRUE(addEffect(*system, sparkle2(240, 160)));
  }
};

TEST(ParticleEffects, EachBurstsFromItsEmitterForOneSecondAndIsGoneASecondLater) {
  const struct {
    const char* emitter;
    const char* type;
    double x, y;
    double reach;  // how far from the emitter a particle lies after the first frame
    BlendMode blend;
    double size;
  } cases[] = {
      {"E1", "Smoke", 100, 80, 20 + 550 * 0.017, BlendMode::normal, 160},
      {"E2", "Sparkle", 240, 295, 240 + 35 * 0.017, BlendMode::add, 32},
      {"E3", "Sparkle2", 240, 160, 10 + 305 * 0.017, BlendMode::add, 32},
  };
  for (const auto& c : cases) {
    EffectsBench bench;
    EXPECT_EQ(bench.system->emitterCount(), 3);
    EXPECT_EQ(bench.system->particleTypeCount(), 3);
    if (std::string(c.emitter) == "E1") bench.system->setEmitterPosition("E1", c.x, c.y);
    bench.system->startEmitter(c.emitter);
    bench.advanceTo(bench.res.rt.frameInterval());
    const auto first = bench.sprites();
    ASSERT_FALSE(first.empty()) << c.type;
    for (const auto& p : first) {
      EXPECT_EQ(p->name, c.type);
      EXPECT_EQ(p->blendMode, c.blend) << c.type;
      EXPECT_EQ(p->width(), c.size) << c.type;
      EXPECT_LE(std::hypot(p->x - c.x, p->y - c.y), c.reach) << c.type;
      EXPECT_LE(p->alpha, 1) << c.type;
    }
    bench.advanceTo(1000);
    EXPECT_GT(bench.system->particleCount(), 0) << c.type;
    bench.advanceTo(2000);
    EXPECT_EQ(bench.system->particleCount(), 0) << c.type;
    EXPECT_FALSE(bench.system->isUpdating()) << c.type;
  }
}

}  // namespace
