#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/particles/ParticleType.h"

namespace platform::particles {

// Where around the emitter particles are born.
struct EmissionArea {
  enum class Shape { point, ring, line };
  Shape shape = Shape::point;
  double size = 0;  // the ring's radius or the line's length

  // On the circle of that radius, at an even random angle.
  static EmissionArea ring(double radius) { return {Shape::ring, radius}; }
  // On a level line of that length centred on the emitter.
  static EmissionArea line(double length) { return {Shape::line, length}; }
};

// An emitter is never drawn; it only says where and which way particles start. Its position is in
// the coordinates of the particle layer.
struct EmitterSettings {
  double x = 0, y = 0;
  EmissionArea area;
  double angle = 0;               // the direction particles fly: 0 points right, 90 down
  double directionVariation = 0;  // spread evenly around angle; 360 sends particles every way
};

// An emitter runs once per start, from the moment of the start, and stops by itself when every feed
// has emitted its share. Particle k of a feed is born k / rate seconds after the start, so the count
// and the timing do not depend on the frame rate.
class Emitter {
 public:
  explicit Emitter(const EmitterSettings& settings) : settings(settings) {}

  EmitterSettings settings;

  // Every start then emits `rate` particles of the kind per second for `duration` ms.
  void attach(std::shared_ptr<const ParticleKind> kind, double rate, double duration);
  // A start while running begins a new run; what is already flying stays.
  void start(double now);
  bool isRunning() const { return running_; }
  // Calls emit for every particle born by `now` and not yet emitted, with its birth time.
  using Emit = std::function<void(const std::shared_ptr<const ParticleKind>&, double birth)>;
  void emitDue(double now, const Emit& emit);

 private:
  // One particle type fed by the emitter: `rate` particles per second, `total` of them per start.
  struct Feed {
    std::shared_ptr<const ParticleKind> kind;
    double rate = 0;
    int total = 0;
    int emitted = 0;  // so far in this run
  };
  std::vector<Feed> feeds_;
  double runStart_ = 0;
  bool running_ = false;
};

}  // namespace platform::particles
