#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/particles/Emitter.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleType.h"

namespace platform::particles {

// Particle types and named emitters, and the particles they make, drawn as pictures in a group of
// its own that the app places above whatever the effects should cover. A type can be given a group
// of its own instead, so that each effect lies at its own depth among the app's layers. While an emitter runs
// or a particle lives, a per-frame listener moves everything on; a particle goes when its life ends, when it
// has faded out, or when it lies wholly outside the visible screen.
//
// Names are the app's handles: a call with a name that does not exist logs a line and does nothing.
class ParticleSystem {
 public:
  explicit ParticleSystem(Runtime& runtime = Runtime::current());
  // Cleans up and takes the layer off the display.
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  const std::shared_ptr<Group>& layer() const { return layer_; }
  // From now on the type's particles are drawn in this group, which the app places; the same group
  // on every call. Null, with a log line, for a type that does not exist.
  std::shared_ptr<Group> typeLayer(const std::string& type);

  // False, with a log line, when the name is taken or the picture cannot be found.
  bool createParticleType(const std::string& name, const ParticleType& type);
  // False, with a log line, when the name is taken.
  bool createEmitter(const std::string& name, const EmitterSettings& settings);
  // Every start of the emitter then emits `rate` particles of the type per second for `durationMs`.
  bool attachParticleType(const std::string& emitter, const std::string& type, double rate,
                          double durationMs);

  bool setEmitterPosition(const std::string& emitter, double x, double y);
  bool startEmitter(const std::string& emitter);

  // Brings everything to `timeMs`; called by the frame listener, and harmless to call again.
  void update(double timeMs);

  // Removes every particle, emitter and type and stops the frame listener; the layer stays, empty,
  // and the types' own groups leave the display.
  void cleanUp();

  int particleCount() const { return static_cast<int>(particles_.size()); }
  int emitterCount() const { return static_cast<int>(emitters_.size()); }
  int particleTypeCount() const { return static_cast<int>(kinds_.size()); }
  bool isUpdating() const { return listenerId_ != 0; }

 private:
  struct Particle {
    std::shared_ptr<const ParticleKind> kind;
    ParticleStart start;
    double birth;
    std::shared_ptr<Image> sprite;
  };

  Emitter* findEmitter(const std::string& name);
  void spawn(const std::shared_ptr<const ParticleKind>& kind, const EmitterSettings& at, double birth,
             double now);
  // False when the particle has gone.
  bool move(Particle& particle, double now, const Bounds& screen);
  Bounds visibleScreen() const;
  void listen();
  void stopListening();

  Runtime& runtime_;
  std::shared_ptr<Group> layer_;
  std::map<std::string, std::shared_ptr<const ParticleKind>> kinds_;
  std::map<std::string, std::shared_ptr<Group>> typeLayers_;
  std::map<std::string, Emitter> emitters_;
  std::vector<Particle> particles_;
  int listenerId_ = 0;
};

}  // namespace platform::particles
