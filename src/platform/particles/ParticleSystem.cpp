/*
 * Runs particle effects from named types and emitters. Attaching a type to an emitter and starting
 * the emitter hooks update into the runtime's enter-frame event. Each update first spawns the
 * particles that have come due, then moves every live one or drops it, and unhooks itself once no
 * emitter runs and no particle is left. A type must exist before it is attached or given a group
 * of its own, and cleanUp forgets them all.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/display/DisplayMetrics.h"

namespace platform::particles {
namespace {
void logMissing(const char* what, const std::string& name) {
  logLine(std::string("particles: no ") + what + " named '" + name + "'");
}
}  // namespace

ParticleSystem::ParticleSystem(Runtime& runtime) : runtime_(runtime), layer_(newGroup()) {
  layer_->name = "particles";
}

ParticleSystem::~ParticleSystem() {
  // Also removes the frame listener, which holds a bare pointer to this object and must not
  // outlast it.
  cleanUp();
  layer_->removeSelf();
}

bool ParticleSystem::createParticleType(const std::string& name, const ParticleType& type) {
  if (kinds_.contains(name)) {
    logLine("particles: particle type '" + name + "' exists already");
    return false;
  }
  // The picture is looked up before anything is stored, so a type that fails here leaves its name
  // free for another try.
  auto file = resolveImageFile(type.imagePath, type.imageDirectory);
  if (!file) {
    logLine("particles: particle type '" + name + "' has no picture");
    return false;
  }
  // Live particles share this const record, so the settings they are moved by cannot change during
  // their life.
  kinds_.emplace(name, std::make_shared<const ParticleKind>(ParticleKind{name, type, std::move(*file)}));
  return true;
}

std::shared_ptr<Group> ParticleSystem::typeLayer(const std::string& type) {
  if (!kinds_.contains(type)) {
    logMissing("particle type", type);
    return nullptr;
  }
  // The first request creates a null entry that is filled at once, because spawn uses every entry
  // it finds without a null check. Particles already flying stay in the group they were put in.
  auto& group = typeLayers_[type];
  if (!group) {
    group = newGroup();
    group->name = "particles " + type;
  }
  return group;
}

bool ParticleSystem::createEmitter(const std::string& name, const EmitterSettings& settings) {
  if (emitters_.contains(name)) {
    logLine("particles: emitter '" + name + "' exists already");
    return false;
  }
  emitters_.emplace(name, Emitter(settings));
  return true;
}

bool ParticleSystem::attachParticleType(const std::string& emitter, const std::string& type, double rate,
                                        double durationMs) {
  Emitter* e = findEmitter(emitter);
  const auto kind = kinds_.find(type);
  // Both names are looked up before returning, so a call with two wrong names logs both.
  if (kind == kinds_.end()) logMissing("particle type", type);
  if (!e || kind == kinds_.end()) return false;
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(rate > 0) || !(durationMs > 0)) {
    logLine("particles: emitter '" + emitter + "' needs a rate and a duration above 0");
    return false;
  }
  e->attach(kind->second, rate, durationMs);
  return true;
}

bool ParticleSystem::setEmitterPosition(const std::string& emitter, double x, double y) {
  Emitter* e = findEmitter(emitter);
  if (!e) return false;
  // Only particles spawned from now on start here; those in flight keep the start drawn at their
  // birth.
  e->settings.x = x;
  e->settings.y = y;
  return true;
}

bool ParticleSystem::startEmitter(const std::string& emitter) {
  Emitter* e = findEmitter(emitter);
  if (!e) return false;
  e->start(runtime_.now());
  // If start leaves the emitter not running, no listener is added, though the call still returns
  // true.
  if (e->isRunning()) listen();
  return true;
}

void ParticleSystem::update(double timeMs) {
  for (auto& entry : emitters_) {
    Emitter& emitter = entry.second;
    // A birth time can lie before this frame's time. A particle born at 1000 in a frame at 1016 is
    // 16 ms old when it is first moved below, so a slow frame does not bunch its particles at the
    // emitter.
    emitter.emitDue(timeMs, [&](const std::shared_ptr<const ParticleKind>& kind, double birth) {
      spawn(kind, emitter.settings, birth, timeMs);
    });
  }
  const Bounds screen = visibleScreen();
  // The test does the moving as well, once per particle, and has already taken the sprite off the
  // display when it asks for the erase. Newborns pass through it too, so they have a pose before
  // they are first drawn.
  std::erase_if(particles_, [&](Particle& p) { return !move(p, timeMs, screen); });
  const bool running =
      std::any_of(emitters_.begin(), emitters_.end(), [](const auto& e) { return e.second.isRunning(); });
  // Both conditions matter: particles outlive the emitter's run, and a running emitter may have
  // none alive for a while. The next startEmitter hooks the listener again.
  if (!running && particles_.empty()) stopListening();
}

void ParticleSystem::cleanUp() {
  // The layer outlives this call and the display holds the sprites, so dropping our pointers alone
  // would leave them on show.
  for (auto& p : particles_) p.sprite->removeSelf();
  particles_.clear();
  // A group handed out earlier is no longer used after this; typeLayer makes a new one once the
  // type has been created again.
  for (auto& [name, group] : typeLayers_) group->removeSelf();
  typeLayers_.clear();
  emitters_.clear();
  kinds_.clear();
  stopListening();
}

Emitter* ParticleSystem::findEmitter(const std::string& name) {
  const auto it = emitters_.find(name);
  if (it != emitters_.end()) return &it->second;
  logMissing("emitter", name);
  return nullptr;
}

// A particle whose whole life fell inside one long frame is never shown; its draws are still taken
// so that the random sequence does not depend on frame timing.
void ParticleSystem::spawn(const std::shared_ptr<const ParticleKind>& kind, const EmitterSettings& at,
                           double birth, double now) {
  const ParticleType& type = kind->settings;
  const ParticleStart start = drawStart(type, at);
  // The same limit as in move: with a life of 100 ms, a particle born at 1000 is already over at
  // 1100.
  if (now - birth >= type.lifeSpan) return;
  auto sprite = make<Image>(kind->file, type.imageWidth, type.imageHeight);
  sprite->name = kind->name;
  sprite->blendMode = type.blendMode;
  sprite->fill = type.color;
  // Looked up with find, since indexing would add a null group for a type that has none of its
  // own.
  const auto own = typeLayers_.find(kind->name);
  (own != typeLayers_.end() ? own->second : layer_)->insert(sprite);
  particles_.push_back({kind, start, birth, std::move(sprite)});
}

bool ParticleSystem::move(Particle& particle, double now, const Bounds& screen) {
  const ParticleType& type = particle.kind->settings;
  const double age = now - particle.birth;
  // The pose comes from the start values and the age, not from the previous frame, so a repeated
  // update at the same time gives the same picture.
  const ParticlePose pose = poseAt(type, particle.start, age);
  Image& sprite = *particle.sprite;
  sprite.x = pose.x;
  sprite.y = pose.y;
  sprite.alpha = pose.alpha;
  sprite.xScale = sprite.yScale = pose.scale;
  sprite.rotation = pose.rotation;
  // Measured after the pose is set, as position, scale and rotation all affect it. Bounds that
  // just touch the screen edge count as visible, while a particle that starts wholly outside goes
  // in its first update, even if it is heading inwards.
  const Bounds drawn = sprite.contentBounds();
  const bool onScreen = drawn.xMax >= screen.xMin && drawn.xMin <= screen.xMax && drawn.yMax >= screen.yMin &&
                        drawn.yMin <= screen.yMax;
  if (age < type.lifeSpan && !pose.fadedOut && onScreen) return true;
  sprite.removeSelf();
  return false;
}

Bounds ParticleSystem::visibleScreen() const {
  const DisplayMetrics& d = runtime_.display();
  // The origin need not be 0: with an origin of -20 and a width of 360 the right edge lies at 340.
  return Bounds::of(d.screenOriginX(), d.screenOriginY(), d.screenOriginX() + d.actualContentWidth(),
                    d.screenOriginY() + d.actualContentHeight());
}

void ParticleSystem::listen() {
  // An id of 0 means no listener, so starting several emitters still gives one update per frame.
  if (listenerId_ == 0)
    listenerId_ = runtime_.addEnterFrameListener([this](const EnterFrameEvent& e) { update(e.time); });
}

void ParticleSystem::stopListening() {
  if (listenerId_ != 0) runtime_.removeEnterFrameListener(listenerId_);
  listenerId_ = 0;
}

}  // namespace platform::particles
