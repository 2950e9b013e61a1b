/*
 * Plays sheet animations from a single elapsed time. newSprite() checks the sequences, play()
 * hooks advanceTo() to the runtime's frames, and advanceTo() adds the scaled time, has position()
 * turn it into a loop and frame index, shows that frame and tells the listeners. Seeking,
 * switching and restarting work by setting that same time.
 */
#include "platform/display/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace platform {
namespace {

constexpr double kMinTimeScale = 0.05, kMaxTimeScale = 20;

// An explicit list wins over the range; start 3 with count 4 gives 3, 4, 5, 6. A count of zero or
// less gives no frames, which newSprite() turns down.
std::vector<int> framesOf(const SpriteSequence& s) {
  if (!s.frames.empty()) return s.frames;
  std::vector<int> frames(static_cast<std::size_t>(std::max(0, s.count)));
  std::iota(frames.begin(), frames.end(), s.start);
  return frames;
}

}  // namespace

// The base is built before sequences_ takes the list, so its first sheet and frame can still be
// read here.
Sprite::Sprite(Token, std::vector<Sequence> sequences)
    : Image(*sequences.front().sheet, sequences.front().frames.front(), 0, 0),
      sequences_(std::move(sequences)) {
  show(position(0));
}

Sprite::~Sprite() {
  stopListening();
}

void Sprite::play() {
  if (playing_) return;
  if (position(elapsed_).ended) elapsed_ = 0;
  playing_ = true;
  beganDue_ = true;
  ++epoch_;
  Runtime& rt = Runtime::current();
  runtime_ = &rt;
  lastTime_ = rt.now();
  frameListener_ =
      rt.addEnterFrameListener(guard(this, [this](const EnterFrameEvent& e) { advanceTo(e.time); }));
}

void Sprite::pause() {
  if (!playing_) return;
  playing_ = false;
  ++epoch_;
  stopListening();
}

void Sprite::setSequence(const std::string& name) {
  const auto it =
      std::find_if(sequences_.begin(), sequences_.end(), [&](const Sequence& s) { return s.name == name; });
  if (it == sequences_.end()) {
    logLine("sprite has no sequence '" + name + "'");
    return;
  }
  pause();
  sequence_ = static_cast<std::size_t>(it - sequences_.begin());
  elapsed_ = 0;
  ++epoch_;
  show(position(elapsed_));
}

void Sprite::setFrame(int n) {
  if (n < 1 || n > numFrames()) {
    logLine("sprite sequence '" + sequence() + "' has no frame " + std::to_string(n));
    return;
  }
  // Frame 3 at 100 ms a frame sets 200 ms, which lies in the first loop, so a finite sequence
  // counts its loops anew.
  elapsed_ = (n - 1) * frameTime();
  ++epoch_;
  show(position(elapsed_));
}

int Sprite::addSpriteListener(Listener fn) {
  listeners_.emplace_back(nextListenerId_, std::move(fn));
  return nextListenerId_++;
}

void Sprite::removeSpriteListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// The time covers the listed frames, not a bounce's way back: 400 ms for 4 frames is 100 ms each,
// so a bounce loop of 6 steps lasts 600 ms.
double Sprite::frameTime() const {
  const Sequence& s = current();
  return s.time > 0 ? s.time / static_cast<double>(s.frames.size()) : Runtime::current().frameInterval();
}

// A forward loop shows 1..n; a bounce loop 1..n..2, so the next loop (or the end) is back at 1.
Sprite::Position Sprite::position(double elapsed) const {
  const Sequence& s = current();
  const auto n = static_cast<std::int64_t>(s.frames.size());
  // With n = 4 a bounce has 6 steps, indices 0, 1, 2, 3, 2, 1. A single frame keeps a cycle of 1,
  // since 2 * n - 2 would make the modulo divide by zero.
  const std::int64_t cycle = s.bounce && n > 1 ? 2 * n - 2 : n;
  // Frame times are sums of frame intervals, so a step due exactly now may fall a hair short.
  const auto step = static_cast<std::int64_t>(std::floor(elapsed / frameTime() + 1e-9));
  if (s.loopCount > 0 && step >= cycle * s.loopCount) return {s.loopCount - 1, s.bounce ? 0 : n - 1, true};
  const std::int64_t inCycle = step % cycle;
  return {step / cycle, inCycle < n ? inCycle : cycle - inCycle, false};
}

void Sprite::show(const Position& at) {
  const Sequence& s = current();
  const int n = s.frames[static_cast<std::size_t>(at.index)];
  // newSprite() has looked up each frame in its sheet, so the pointer is used unchecked.
  const SheetFrame* f = s.sheet->frame(n);
  showFrame(*s.sheet, n, f->width, f->height);
}

// Events go out after the state is settled, so a listener may pause, switch sequences or drop the
// sprite; a change made on "began" wins over this frame's step.
void Sprite::advanceTo(double t) {
  // A listener may let go of the last reference; this one keeps the members valid until the
  // return.
  const auto keepAlive = weak_from_this().lock();
  const double dt = t - lastTime_;
  lastTime_ = t;
  if (std::exchange(beganDue_, false)) {
    const auto epoch = epoch_;
    emit("began");
    if (epoch != epoch_) return;
  }
  const Position before = position(elapsed_);
  elapsed_ += dt * std::clamp(timeScale, kMinTimeScale, kMaxTimeScale);
  const Position after = position(elapsed_);
  show(after);
  // At most one of these events goes out per frame, even when several steps were passed. Pausing
  // before "ended" lets a listener call play() to start over.
  if (after.ended) {
    pause();
    emit("ended");
  } else if (after.loop > before.loop) {
    emit("loop");
  } else if (after.index != before.index) {
    emit("next");
  }
}

// The runtime may have gone before the sprite; then there is nothing to remove.
void Sprite::stopListening() {
  if (frameListener_ && Runtime::exists() && &Runtime::current() == runtime_) {
    runtime_->removeEnterFrameListener(frameListener_);
  }
  frameListener_ = 0;
  runtime_ = nullptr;
}

void Sprite::emit(const std::string& phase) {
  const SpriteEvent event{phase, this};
  // Going through a copy lets a listener add or remove listeners; one removed meanwhile still gets
  // this event.
  const auto listeners = listeners_;
  for (const auto& [id, fn] : listeners) {
    if (fn) fn(event);
  }
}

void Sprite::describe(std::ostream& out) const {
  Image::describe(out);
  out << " sequence=" << sequence() << " frame=" << frame() << "/" << numFrames();
  if (playing_) out << " playing";
}

std::shared_ptr<Sprite> newSprite(const std::shared_ptr<const ImageSheet>& sheet,
                                  const std::vector<SpriteSequence>& sequences) {
  std::vector<Sprite::Sequence> checked;
  for (const auto& s : sequences) {
    auto frames = framesOf(s);
    auto own = s.sheet ? s.sheet : sheet;
    const bool framesOk = !frames.empty() && own && std::all_of(frames.begin(), frames.end(), [&](int f) {
      return own->frame(f) != nullptr;
    });
    if (!framesOk || s.loopCount < 0 || (s.loopDirection != "forward" && s.loopDirection != "bounce")) {
      logLine("sprite sequence '" + s.name + "' is not playable");
      return nullptr;
    }
    checked.push_back(
        {s.name, std::move(frames), std::move(own), s.time, s.loopCount, s.loopDirection == "bounce"});
  }
  if (checked.empty()) {
    logLine("sprite has no sequences");
    return nullptr;
  }
  return make<Sprite>(Sprite::Token{}, std::move(checked));
}

}  // namespace platform
