#include "platform/sdl/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <span>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/QuietStderr.h"

namespace platform::sdl {
namespace {
constexpr int kRate = 44100;
// Sample frames of one device buffer. A sound starts with the next buffer the mixer fills, so it
// waits up to this long after play.
constexpr int kBufferFrames = 1024;

// Holds the device's lock, which its callback runs under, for as long as it lives.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};
}  // namespace

// Every sound of the app is mono, and sounds are held decoded in the mix's format: a mono mix holds
// them in half the memory of a stereo one. SDL spreads it over the device's speakers and converts it
// to whatever rate and format the device takes.
bool MixerAudioBackend::openDevice() {
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &MixerAudioBackend::fill;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    error_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

MixerAudioBackend::MixerAudioBackend(Runtime& runtime) : runtime_(runtime) {
  if (!openDevice()) return;
  bufferMs_ = kBufferFrames * 1000.0 / kRate;
  // Each channel can end a play and start one that cannot be played within one frame.
  constexpr std::size_t kEndsAFrame = 2 * std::size_t{Audio::kChannelCount};
  ended_.reserve(kEndsAFrame);
  delivering_.reserve(kEndsAFrame);
  frameListener_ = runtime_.addEnterFrameListener(guard(this, [this](const EnterFrameEvent&) {
    startWaiting();
    deliverEnds();
  }));
  SDL_PauseAudioDevice(device_, 0);
}

MixerAudioBackend::~MixerAudioBackend() {
  if (device_ == 0) return;
  runtime_.removeEnterFrameListener(frameListener_);
  SDL_CloseAudioDevice(device_);  // waits for the callback, which reads the sounds
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::load(std::uint64_t sound, const SoundSource& source, std::string& whyNot) {
  if (device_ == 0) {
    whyNot = "no audio device";
    return false;
  }
  if (source.stream) {
    SDL_RWops* file = SDL_RWFromFile(source.path.c_str(), "rb");
    if (!file) {
      whyNot = SDL_GetError();
      return false;
    }
    SDL_RWclose(file);
    decoder_.start(sound, source.path, kRate);
    return true;
  }
  std::optional<Samples> samples = decodeSound(source.path, kRate, whyNot);
  if (!samples) return false;
  sounds_[sound] = std::move(*samples);
  return true;
}

// The sound's samples, taken from the decoder once it is done; nullptr while it decodes, and for a
// sound that cannot be played.
const Samples* MixerAudioBackend::samplesOf(std::uint64_t sound) {
  if (const auto it = sounds_.find(sound); it != sounds_.end()) return &it->second;
  if (!decoder_.has(sound) || decoder_.isDecoding(sound)) return nullptr;
  std::string whyNot;
  std::optional<Samples> samples = decoder_.take(sound, whyNot);
  if (!samples) {
    logLine("audio: cannot decode " + whyNot);
    return nullptr;
  }
  return &(sounds_[sound] = std::move(*samples));
}

void MixerAudioBackend::unload(std::uint64_t sound) {
  for (int c = 1; c <= Audio::kChannelCount; ++c) {
    const auto& waiting = waiting_[static_cast<size_t>(c)];
    if (waiting && waiting->sound == sound) stop(c);
  }
  if (decoder_.has(sound)) {
    std::string whyNot;
    decoder_.take(sound, whyNot);
  }
  const auto it = sounds_.find(sound);
  if (it == sounds_.end()) return;
  for (int c = 1; c <= Audio::kChannelCount; ++c) {
    const bool plays = [&] {
      const DeviceLock lock(device_);
      return mixer_.sound(c - 1) == &it->second;
    }();
    if (plays) stop(c);
  }
  sounds_.erase(it);
}

void MixerAudioBackend::play(int channel, std::uint64_t sound, int loops, std::uint64_t playId) {
  {
    // A play that waits for its stream is not heard yet, whatever the channel played before.
    const DeviceLock lock(device_);
    playing_[static_cast<size_t>(channel)] = playId;
    mixed_[static_cast<size_t>(channel)] = {.bufferMs = bufferMs_};
  }
  if (decoder_.isDecoding(sound))
    waiting_[static_cast<size_t>(channel)] = Waiting{sound, loops, playId};
  else
    start(channel, sound, loops, playId);
}

// Plays asked for while their stream decoded start on the first frame after it is ready.
void MixerAudioBackend::startWaiting() {
  for (int c = 1; c <= Audio::kChannelCount; ++c) {
    auto& waiting = waiting_[static_cast<size_t>(c)];
    if (!waiting || decoder_.isDecoding(waiting->sound)) continue;
    const Waiting w = *waiting;
    waiting.reset();
    start(c, w.sound, w.loops, w.playId);
    if (w.paused) pause(c);
  }
}

void MixerAudioBackend::start(int channel, std::uint64_t sound, int loops, std::uint64_t playId) {
  const Samples* samples = samplesOf(sound);
  const DeviceLock lock(device_);
  if (!samples) {
    ended_.push_back({channel, playId});  // nothing to play: it is over at once
    playing_[static_cast<size_t>(channel)] = 0;
    return;
  }
  mixed_[static_cast<size_t>(channel)] = {.bufferMs = bufferMs_};
  mixer_.play(channel - 1, *samples, loops);
}

void MixerAudioBackend::stop(int channel) {
  waiting_[static_cast<size_t>(channel)].reset();
  const DeviceLock lock(device_);
  playing_[static_cast<size_t>(channel)] = 0;
  mixer_.stop(channel - 1);
}

void MixerAudioBackend::pause(int channel) {
  if (auto& waiting = waiting_[static_cast<size_t>(channel)]) {
    waiting->paused = true;
    return;
  }
  const DeviceLock lock(device_);
  mixer_.setPaused(channel - 1, true);
}

void MixerAudioBackend::resume(int channel) {
  if (auto& waiting = waiting_[static_cast<size_t>(channel)]) {
    waiting->paused = false;
    return;
  }
  const DeviceLock lock(device_);
  mixer_.setPaused(channel - 1, false);
}

void MixerAudioBackend::setVolume(int channel, double volume) {
  const DeviceLock lock(device_);
  mixer_.setGain(channel - 1, static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

MixerAudioBackend::Mixed MixerAudioBackend::mixed(int channel) const {
  if (channel < 1 || channel > Audio::kChannelCount || device_ == 0) return {};
  const DeviceLock lock(device_);
  return mixed_[static_cast<size_t>(channel)];
}

std::optional<double> MixerAudioBackend::heardMs(int channel) const {
  const Mixed m = mixed(channel);
  if (m.ms <= 0) return 0.0;
  const auto now = std::chrono::steady_clock::now();
  const double sinceLastBuffer = std::chrono::duration<double, std::milli>(now - m.at).count();
  const double sinceFirstBuffer = std::chrono::duration<double, std::milli>(now - m.startedAt).count();
  // A driver that fell behind mixes its next buffers in a burst, ahead of what is heard; the
  // sound card's pace since the first buffer bounds the count then.
  return std::min(sinceFirstBuffer, std::clamp(m.ms - m.bufferMs + sinceLastBuffer, 0.0, m.ms));
}

std::size_t MixerAudioBackend::heldBytes() const {
  std::size_t bytes = 0;
  for (const auto& [sound, samples] : sounds_) bytes += samples.capacity() * sizeof(std::int16_t);
  return bytes;
}

// Runs on the audio thread, holding the device's lock: mixes the next buffer, counts what each
// channel's play added and notes the plays that ended by themselves.
void MixerAudioBackend::fill(void* self, std::uint8_t* stream, int bytes) {
  auto& backend = *static_cast<MixerAudioBackend*>(self);
  const auto now = std::chrono::steady_clock::now();
  const std::span out(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
  backend.mixer_.mix(out, [&](int voice, int frames, bool ended) {
    const auto channel = static_cast<std::size_t>(voice) + 1;
    Mixed& mixed = backend.mixed_[channel];
    mixed.at = now;
    if (mixed.ms == 0) mixed.startedAt = now;
    mixed.ms += frames * 1000.0 / kRate;
    std::uint64_t& playId = backend.playing_[channel];
    if (ended && playId != 0) {
      backend.ended_.push_back({static_cast<int>(channel), playId});
      playId = 0;
    }
  });
}

// The two lists trade places, so that neither the loop nor the audio thread allocates for them.
void MixerAudioBackend::deliverEnds() {
  {
    const DeviceLock lock(device_);
    delivering_.swap(ended_);
  }
  for (const auto& [channel, playId] : delivering_) reportEnd(channel, playId);
  delivering_.clear();
}

}  // namespace platform::sdl
