/*
 * Checks the three ready-made effects in two ways. The first test runs each one on a bench with
 * its own virtual clock and looks at the sprites after one frame, at one second and at two. The
 * second needs no system: it asks poseAt() for the opacity of a particle at a given age.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/particles/Effects.h"
#include "platform/particles/ParticleFixture.h"

using namespace platform;
using namespace platform::particles;
using platform::testing::ParticleBench;

namespace {

// The base has built the system by the time this body runs. The pictures are written before the
// effects are added, because a particle type whose picture is missing is refused.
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
    // smoke() takes no position, so its emitter is moved before it starts; the other two got
    // theirs when the bench was built.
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

// A burst thins out over its second: the smoke so that what it covers shows through soon, the
// sparkle line so that it leaves the text it lies under. The finale's burst keeps its own later fade.
TEST(ParticleEffects, OpacityOverTheParticlesLife) {
  // Smoke and Sparkle lose 1 per second from birth: 1 - 0.25 = 0.75 at 250 ms. The Sparkle2 values
  // fit a loss of 0.5 per second that begins at 300 ms: 1 - 0.5 * 0.2 = 0.9 at 500 ms.
  const struct {
    const char* name;
    ParticleType type;
    double at250, at500, at900;
  } cases[] = {
      {"Smoke", smoke().type, 0.75, 0.5, 0.1},
      {"Sparkle", sparkle(0, 0, 100).type, 0.75, 0.5, 0.1},
      {"Sparkle2", sparkle2(0, 0).type, 1, 0.9, 0.7},
  };
  // A fixed start in place of drawn values, so the result depends on the type and the age alone.
  const ParticleStart born{.alpha = 1};
  for (const auto& c : cases) {
    EXPECT_NEAR(poseAt(c.type, born, 0).alpha, 1, 1e-9) << c.name;
    EXPECT_NEAR(poseAt(c.type, born, 250).alpha, c.at250, 1e-9) << c.name;
    EXPECT_NEAR(poseAt(c.type, born, 500).alpha, c.at500, 1e-9) << c.name;
    EXPECT_NEAR(poseAt(c.type, born, 900).alpha, c.at900, 1e-9) << c.name;
  }
}

}  // namespace
