#include "platform/particles/Emitter.h"

#include <cmath>

namespace platform::particles {

void Emitter::attach(std::shared_ptr<const ParticleKind> kind, double rate, double duration) {
  // A particle is due at every multiple of 1/rate strictly before the end of the duration; the small
  // slack keeps 100 per second for 1000 ms at exactly 100 despite rounding.
  const int total = static_cast<int>(std::ceil(rate * duration / 1000.0 - 1e-9));
  // A feed added while the emitter runs waits for the next start.
  feeds_.push_back({std::move(kind), rate, total, total});
}

void Emitter::start(double now) {
  runStart_ = now;
  for (auto& feed : feeds_) feed.emitted = 0;
  running_ = !feeds_.empty();
}

void Emitter::emitDue(double now, const Emit& emit) {
  if (!running_) return;
  bool finished = true;
  for (auto& feed : feeds_) {
    for (; feed.emitted < feed.total; ++feed.emitted) {
      const double birth = runStart_ + feed.emitted * 1000.0 / feed.rate;
      if (birth > now) break;
      emit(feed.kind, birth);
    }
    finished = finished && feed.emitted == feed.total;
  }
  running_ = !finished;
}

}  // namespace platform::particles
