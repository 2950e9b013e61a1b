/*
 * Tests the particle system on the virtual clock: how many particles are born and when, how they
 * change, where they lie, and when they and the frame listener go. A test sets up a type and an
 * emitter under one name with run(), moves the clock forward with advanceTo() and reads the counts
 * or the sprites of the layer. Most use the still() type, whose long life keeps deaths out of the
 * count. Expected values follow from rate, speed and age, so changing one number in a test usually
 * means working out the others again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/particles/ParticleFixture.h"

using namespace platform;
using namespace platform::particles;
using platform::testing::ParticleBench;

namespace {

constexpr EmitterSettings kCentre{240, 160};

TEST(ParticleSystem, EmitsRateTimesDurationParticlesOnScheduleThenStops) {
  // Particle k is born at k * 1000 / rate ms, so at time t there are floor(t * rate / 1000) + 1,
  // up to rate * duration / 1000 in total. With rate 30 at 250 ms that is floor(7.5) + 1 = 8, and
  // 15 in the end.
  const struct {
    double rate, duration, midTime;
    int atMid, total;
  } cases[] = {
      {100, 1000, 500, 51, 100},  // one at the start, then every 10 ms
      {200, 1000, 500, 101, 200},
      {30, 500, 250, 8, 15},
      {7, 1000, 500, 4, 7},
      {1, 1000, 500, 1, 1},
      {0.1 * 3 * 1000, 1000.0 / 3, 100, 31, 100},  // rounding must not add a 101st
  };
  for (const auto& c : cases) {
    ParticleBench bench;
    bench.run("P", ParticleBench::still(), kCentre, c.rate, c.duration);
    bench.advanceTo(c.midTime);
    EXPECT_EQ(bench.system->particleCount(), c.atMid) << c.rate;
    // Still particles live for 100000 ms and do not move, so none has gone and the count equals
    // the number born. Looking again two seconds after the run shows that the emitter has really
    // stopped.
    bench.advanceTo(c.duration + 100);
    EXPECT_EQ(bench.system->particleCount(), c.total) << c.rate;
    bench.advanceTo(c.duration + 2000);
    EXPECT_EQ(bench.system->particleCount(), c.total) << c.rate;
    EXPECT_EQ(bench.system->layer()->numChildren(), c.total) << c.rate;
  }
}

TEST(ParticleSystem, StartingAgainBeginsANewRunAndKeepsWhatFlies) {
  ParticleBench bench;
  bench.run("P", ParticleBench::still(), kCentre, 10, 1000);
  bench.advanceTo(450);
  // Born at 0, 100, 200, 300 and 400 ms. The restart at 450 ms drops the five still to come and
  // begins a full run of ten, which makes 5 + 10 = 15, and the next start makes 25.
  ASSERT_EQ(bench.system->particleCount(), 5);
  bench.system->startEmitter("P");
  bench.advanceTo(3000);
  EXPECT_EQ(bench.system->particleCount(), 15);
  bench.system->startEmitter("P");
  bench.advanceTo(5000);
  EXPECT_EQ(bench.system->particleCount(), 25);
}

TEST(ParticleSystem, OpacityFadesInThenOutAfterTheDelayAndTheFadedParticleGoes) {
  ParticleBench bench;
  ParticleType type = ParticleBench::still();
  // Times in ms, speeds in opacity per second. Fading in gives 0.2 + 2 * 0.1 = 0.4 at 100 ms and
  // is full at 400 ms. Fading out starts at 600 ms and gives 1 - 2 * 0.25 = 0.5 at 850 ms.
  type.alphaStart = 0.2;
  type.fadeInSpeed = 2;  // full at 400 ms
  type.fadeOutDelay = 600;
  type.fadeOutSpeed = 2;  // empty at 1100 ms
  bench.run("P", type, kCentre, 1, 1000);
  // The times have to rise, as one bench serves all rows and its clock is moved on from row to
  // row.
  const struct {
    double time, alpha;
  } cases[] = {{100, 0.4}, {300, 0.8}, {400, 1}, {600, 1}, {850, 0.5}, {1000, 0.2}, {1090, 0.02}};
  for (const auto& c : cases) {
    bench.advanceTo(c.time);
    ASSERT_EQ(bench.system->particleCount(), 1) << c.time;
    EXPECT_NEAR(bench.sprites()[0]->alpha, c.alpha, 1e-9) << c.time;
  }
  // One ms after the opacity reaches 0. The life span is far from over, so it is the fade that
  // removes the particle, and with the run of one particle finished the updates stop too.
  bench.advanceTo(1101);
  EXPECT_EQ(bench.system->particleCount(), 0);
  EXPECT_FALSE(bench.system->isUpdating());
}

TEST(ParticleSystem, MovesGrowsAndTurnsFromItsStart) {
  ParticleBench bench;
  ParticleType type = ParticleBench::still();
  type.velocityStart = 100;
  type.scaleStart = 0.5;
  type.scaleInSpeed = 1;
  type.rotationStart = 10;
  type.rotationChange = 90;
  type.color = {1, 0, 0, 1};
  type.blendMode = BlendMode::add;
  // Angle 90 points down the screen, where y grows: after one second at 100 units per second y
  // goes from 100 to 200 and x stays. Scale reaches 0.5 + 1 = 1.5 and rotation 10 + 90 = 100.
  bench.run("P", type, {240, 100, {}, 90, 0}, 1, 1000);
  bench.advanceTo(1000);
  const auto p = bench.sprites().at(0);
  EXPECT_NEAR(p->x, 240, 1e-9);
  EXPECT_NEAR(p->y, 200, 1e-9);
  EXPECT_NEAR(p->xScale, 1.5, 1e-9);
  EXPECT_NEAR(p->yScale, 1.5, 1e-9);
  EXPECT_NEAR(p->rotation, 100, 1e-9);
  EXPECT_EQ(p->fill, (Color{1, 0, 0, 1}));
  EXPECT_EQ(p->blendMode, BlendMode::add);
  // Growing changes the scale alone; width() still gives the unscaled 10.
  EXPECT_EQ(p->width(), 10);
}

// Each start value lies in its documented range, and the draws really spread over it.
TEST(ParticleSystem, DrawsEveryStartValueWithinItsVariation) {
  ParticleBench bench;
  ParticleType type = ParticleBench::still();
  type.velocityStart = 100;
  type.velocityVariation = 50;
  type.alphaStart = 0.7;
  type.alphaVariation = 0.2;
  type.scaleStart = 0.1;
  type.scaleVariation = 0.4;
  type.rotationVariation = 360;
  bench.run("P", type, {240, 160, {}, 0, 90}, 200, 1000);
  bench.advanceTo(1000);
  struct Range {
    // Starts inside out, so the first value added becomes both the lowest and the highest.
    double lo = 1e9, hi = -1e9;
    void add(double v) { lo = std::min(lo, v), hi = std::max(hi, v); }
  } speed, direction, alpha, scale, rotation;
  // The particle born last is 5 ms old; every other one is a whole number of 5 ms steps older.
  const auto sprites = bench.sprites();
  ASSERT_EQ(sprites.size(), 200u);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const auto& p = *sprites[i];
    // Relies on the layer keeping its children in order of birth: index 0 was born at 0 ms and is
    // 1 s old, index 199 was born at 995 ms and is 0.005 s old.
    const double age = (1000.0 - 5.0 * static_cast<double>(i)) / 1000.0;
    // With constant speed, distance from the emitter divided by age gives back the speed that was
    // drawn.
    speed.add(std::hypot(p.x - 240, p.y - 160) / age);
    direction.add(std::atan2(p.y - 160, p.x - 240) * 180 / M_PI);
    alpha.add(p.alpha);
    scale.add(p.xScale);
    rotation.add(p.rotation);
  }
  // Variation does not work the same way for each value. It adds to speed, scale and rotation (100
  // to 150), takes away from opacity (0.7 down to 0.5), and lies half on either side of the
  // direction: 90 degrees around 0 is -45 to 45.
  const struct {
    const char* what;
    Range got;
    double lo, hi;
  } cases[] = {{"speed", speed, 100, 150},
               {"direction", direction, -45, 45},
               {"alpha", alpha, 0.5, 0.7},
               {"scale", scale, 0.1, 0.5},
               {"rotation", rotation, 0, 360}};
  for (const auto& c : cases) {
    // A millionth of the range is allowed for rounding. The last check asks the 200 draws to cover
    // over nine tenths of it, which a constant value inside the range would fail.
    const double slack = (c.hi - c.lo) * 1e-6;
    EXPECT_GE(c.got.lo, c.lo - slack) << c.what;
    EXPECT_LE(c.got.hi, c.hi + slack) << c.what;
    EXPECT_GT(c.got.hi - c.got.lo, (c.hi - c.lo) * 0.9) << c.what;
  }
}

TEST(ParticleSystem, PlacesParticlesOnTheEmissionArea) {
  const struct {
    const char* what;
    EmissionArea area;
  } cases[] = {{"point", {}}, {"ring", EmissionArea::ring(20)}, {"line", EmissionArea::line(300)}};
  for (const auto& c : cases) {
    ParticleBench bench;
    bench.run("P", ParticleBench::still(), {240, 160, c.area}, 200, 1000);
    bench.advanceTo(1000);
    int left = 0, right = 0, above = 0, below = 0;
    for (const auto& p : bench.sprites()) {
      const double dx = p->x - 240, dy = p->y - 160;
      switch (c.area.shape) {
        case EmissionArea::Shape::point:
          EXPECT_EQ(dx, 0);
          EXPECT_EQ(dy, 0);
          break;
        case EmissionArea::Shape::ring:
          EXPECT_NEAR(std::hypot(dx, dy), 20, 1e-9);
          break;
        case EmissionArea::Shape::line:
          EXPECT_EQ(dy, 0);
          EXPECT_LE(std::abs(dx), 150);
          break;
      }
      // Counts particles more than a third of the area's size from the centre; a true comparison
      // adds 1. Size is the radius of a ring but the full length of a line, so the limits are
      // about 6.7 and 100 units. On an even line of 300, a sixth lies beyond 100 on either side,
      // about 33 of 200.
      left += dx < -c.area.size / 3;
      right += dx > c.area.size / 3;
      above += dy < -c.area.size / 3;
      below += dy > c.area.size / 3;
    }
    // Points were checked exactly above and have no spread to measure.
    if (c.area.shape == EmissionArea::Shape::point) continue;
    EXPECT_GT(left, 20) << c.what;
    EXPECT_GT(right, 20) << c.what;
    // The line is level, so just the ring can have particles above and below its centre.
    if (c.area.shape == EmissionArea::Shape::ring) {
      EXPECT_GT(above, 20) << c.what;
      EXPECT_GT(below, 20) << c.what;
    }
  }
}

// The screen is letterboxed: 45 units of margin left and right of the 480 x 320 content area.
TEST(ParticleSystem, RemovesParticlesOnceWhollyOutsideTheVisibleScreen) {
  // Times are 100 ms either side of the moment of leaving. To the right the centre travels from
  // 240 to 530, 290 units at 100 per second, or 2900 ms. Downwards it goes from 160 to 325, 165
  // units, or 1650 ms.
  const struct {
    double angle, lastSeen, goneBy;
  } cases[] = {
      {0, 2800, 3000},    // right edge at 525: the 10-unit particle is gone once its centre passes 530
      {180, 2800, 3000},  // left edge at -45
      {90, 1550, 1750},   // bottom edge at 320
      {270, 1550, 1750},  // top edge at 0
  };
  for (const auto& c : cases) {
    ParticleBench bench;
    bench.res.rt.setScreenSize(570, 320);
    ParticleType type = ParticleBench::still();
    type.velocityStart = 100;
    bench.run("P", type, {240, 160, {}, c.angle}, 1, 1000);
    bench.advanceTo(c.lastSeen);
    EXPECT_EQ(bench.system->particleCount(), 1) << c.angle;
    bench.advanceTo(c.goneBy);
    EXPECT_EQ(bench.system->particleCount(), 0) << c.angle;
    EXPECT_EQ(bench.system->layer()->numChildren(), 0) << c.angle;
    // The run had a single particle, so once that has left nothing needs the frames and the
    // listener has to be gone as well.
    EXPECT_EQ(bench.res.rt.enterFrameListenerCount(), 0) << c.angle;
  }
}

TEST(ParticleSystem, ListensToFramesOnlyWhileSomethingLives) {
  ParticleBench bench;
  ParticleType type = ParticleBench::still();
  type.lifeSpan = 300;
  EXPECT_EQ(bench.res.rt.enterFrameListenerCount(), 0);
  bench.run("P", type, kCentre, 10, 500);
  // Starting the emitter adds the frame listener at once, before the clock has moved.
  EXPECT_TRUE(bench.system->isUpdating());
  EXPECT_EQ(bench.res.rt.enterFrameListenerCount(), 1);
  bench.advanceTo(450);
  EXPECT_EQ(bench.system->particleCount(), 3);  // born at 200, 300 and 400 ms; those of 0 and 100 are gone
  // The fifth and last particle, born at 400 ms, reaches its life span of 300 ms exactly now, and
  // that already counts as over.
  bench.advanceTo(700);
  EXPECT_EQ(bench.system->particleCount(), 0);
  EXPECT_FALSE(bench.system->isUpdating());
  EXPECT_EQ(bench.res.rt.enterFrameListenerCount(), 0);
  bench.system->startEmitter("P");
  EXPECT_EQ(bench.res.rt.enterFrameListenerCount(), 1);
}

TEST(ParticleSystem, CleanUpRemovesEverythingAndDestroyingTakesTheLayerAway) {
  ParticleBench bench;
  bench.run("A", ParticleBench::still(), kCentre, 100, 1000);
  bench.run("B", ParticleBench::still(), {100, 100, EmissionArea::ring(5)}, 50, 1000);
  // Halfway through both runs, so cleanUp() has to stop emitters that still have particles to
  // give. Moving on to 2000 ms below would show one that goes on.
  bench.advanceTo(500);
  ASSERT_GT(bench.system->particleCount(), 0);
  bench.system->cleanUp();
  EXPECT_EQ(bench.system->particleCount(), 0);
  EXPECT_EQ(bench.system->emitterCount(), 0);
  EXPECT_EQ(bench.system->particleTypeCount(), 0);
  EXPECT_EQ(bench.system->layer()->numChildren(), 0);
  EXPECT_FALSE(bench.system->isUpdating());
  EXPECT_EQ(bench.res.rt.enterFrameListenerCount(), 0);
  bench.advanceTo(2000);
  EXPECT_EQ(bench.system->particleCount(), 0);
  {
    LogCapture log;
    EXPECT_FALSE(bench.system->startEmitter("A"));
    EXPECT_TRUE(log.contains("particles: no emitter named 'A'"));
  }

  // The name is free again after cleanUp(), so the same type and emitter can be made anew.
  bench.run("A", ParticleBench::still(), kCentre, 100, 1000);
  bench.advanceTo(2500);
  ASSERT_GT(bench.system->particleCount(), 0);
  // Held here so that the layer can still be looked at once the system has been destroyed.
  const auto layer = bench.system->layer();
  bench.system.reset();
  EXPECT_EQ(layer->parent(), nullptr);
  EXPECT_EQ(layer->numChildren(), 0);
  EXPECT_EQ(bench.res.rt.enterFrameListenerCount(), 0);
}

TEST(ParticleSystem, ATypeWithALayerOfItsOwnDrawsThereAndCleanUpTakesThatLayerOffTheDisplay) {
  ParticleBench bench;
  bench.run("A", ParticleBench::still(), kCentre, 100, 1000);
  bench.run("B", ParticleBench::still(), kCentre, 100, 1000);
  // Asking for the layer gives type B one of its own, and asking again returns the same one. The
  // test puts it on the stage itself.
  const auto own = bench.system->typeLayer("B");
  ASSERT_TRUE(own);
  EXPECT_EQ(bench.system->typeLayer("B"), own);
  bench.res.rt.stage().insert(0, own);
  bench.advanceTo(500);
  ASSERT_GT(own->numChildren(), 0);
  for (const auto& p : own->children()) EXPECT_EQ(p->name, "B");
  for (const auto& p : bench.sprites()) EXPECT_EQ(p->name, "A");
  // The loop above would pass with no sprites at all, so this makes sure that type A did draw in
  // the shared layer.
  EXPECT_FALSE(bench.sprites().empty());
  {
    LogCapture log;
    EXPECT_FALSE(bench.system->typeLayer("X"));
    EXPECT_TRUE(log.contains("particles: no particle type named 'X'"));
  }
  bench.system->cleanUp();
  EXPECT_EQ(own->parent(), nullptr);
  EXPECT_EQ(own->numChildren(), 0);
}

TEST(ParticleSystem, RepeatsExactlyUnderTheSameSeed) {
  // Builds a whole new bench for each call, so the seed is the one thing that differs between
  // runs. Returns x and y in turn for the 30 particles of 100 per second over 300 ms.
  const auto positions = [](std::uint64_t seed) {
    ParticleBench bench(seed);
    ParticleType type = ParticleBench::still();
    type.velocityStart = 50;
    type.velocityVariation = 50;
    // Ring place, direction and speed are all drawn at random here, so a change in the draws shows
    // up in the positions.
    bench.run("P", type, {240, 160, EmissionArea::ring(20), 0, 360}, 100, 300);
    bench.advanceTo(400);
    std::vector<double> out;
    for (const auto& p : bench.sprites()) out.insert(out.end(), {p->x, p->y});
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  // Guards against a seed that is ignored: then the line above would hold as well.
  EXPECT_NE(positions(7), positions(8));
}

TEST(ParticleSystem, RefusesBadCallsWithALogLine) {
  ParticleBench bench;
  // One valid set under the name P, which the refused calls below must leave as it is.
  bench.run("P", ParticleBench::still(), kCentre, 10, 1000);
  ParticleType missing = ParticleBench::still();
  missing.imagePath = "nowhere.png";
  ParticleSystem& s = *bench.system;
  const struct {
    const char* what;
    std::function<bool()> call;
    const char* line;
  } cases[] = {
      {"type twice", [&] { return s.createParticleType("P", ParticleBench::still()); },
       "particle type 'P' exists"},
      {"emitter twice", [&] { return s.createEmitter("P", {}); }, "emitter 'P' exists"},
      {"no picture", [&] { return s.createParticleType("Q", missing); }, "particle type 'Q' has no picture"},
      {"attach to nothing", [&] { return s.attachParticleType("X", "P", 10, 100); }, "no emitter named 'X'"},
      {"attach nothing", [&] { return s.attachParticleType("P", "X", 10, 100); },
       "no particle type named 'X'"},
      {"rate 0", [&] { return s.attachParticleType("P", "P", 0, 100); }, "needs a rate and a duration"},
      {"duration < 0", [&] { return s.attachParticleType("P", "P", 10, -1); }, "needs a rate and a duration"},
      {"start nothing", [&] { return s.startEmitter("X"); }, "no emitter named 'X'"},
      {"move nothing", [&] { return s.setEmitterPosition("X", 1, 2); }, "no emitter named 'X'"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a line logged by an earlier one cannot satisfy the check.
    // The expected text is just a part of the line.
    LogCapture log;
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_TRUE(log.contains(c.line)) << c.what;
  }
  // P still gives its 10 particles, so the refused rate and duration did not replace the valid
  // ones, and the counts of 1 show that neither Q nor a second P was kept.
  bench.advanceTo(2000);
  EXPECT_EQ(s.particleCount(), 10);
  EXPECT_EQ(s.particleTypeCount(), 1);
  EXPECT_EQ(s.emitterCount(), 1);
}

}  // namespace
