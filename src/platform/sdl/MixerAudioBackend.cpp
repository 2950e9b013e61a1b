#include "platform/sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/QuietStderr.h"

namespace platform::sdl {
namespace {
// SDL_mixer's finished callback carries no user data; one backend is open at a time.
MixerAudioBackend* openBackend = nullptr;
constexpr int kRate = 44100;
// Every sound of the app is mono, and sounds are held decoded in the device's format: a mono mix
// holds them in half the memory of a stereo one. The device spreads it over its speakers.
constexpr int kOutputs = 1;
// Sample frames of one device buffer. A sound starts with the next buffer the mixer fills, so it
// waits up to this long after play.
constexpr int kBufferFrames = 1024;
}  // namespace

bool MixerAudioBackend::openDevice() {
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kOutputs, kBufferFrames) != 0) {
    error_ = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

MixerAudioBackend::MixerAudioBackend(Runtime& runtime) : runtime_(runtime) {
  if (openBackend) {
    error_ = "another mixer backend holds the device";
    return;
  }
  if (!openDevice()) return;
  Mix_AllocateChannels(Audio::kChannelCount);
  spec_ = {.rate = kRate, .format = MIX_DEFAULT_FORMAT, .channels = kOutputs};
  Mix_QuerySpec(&spec_.rate, &spec_.format, &spec_.channels);
  bytesPerMs_ = spec_.rate * spec_.channels * (SDL_AUDIO_BITSIZE(spec_.format) / 8) / 1000.0;
  bufferMs_ = kBufferFrames * 1000.0 / spec_.rate;
  openBackend = this;
  open_ = true;
  Mix_ChannelFinished(&MixerAudioBackend::onChannelFinished);
  frameListener_ = runtime_.addEnterFrameListener(guard(this, [this](const EnterFrameEvent&) {
    startWaiting();
    deliverEnds();
  }));
}

MixerAudioBackend::~MixerAudioBackend() {
  if (!open_) return;
  runtime_.removeEnterFrameListener(frameListener_);
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  decoder_.clear();
  for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  openBackend = nullptr;
}

bool MixerAudioBackend::load(std::uint64_t sound, const SoundSource& source, std::string& whyNot) {
  if (!open_) {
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
    decoder_.start(sound, source.path, spec_);
    return true;
  }
  Mix_Chunk* chunk = decodeChunk(source.path, spec_, whyNot);
  if (!chunk) return false;
  chunks_[sound] = chunk;
  return true;
}

// The sound's chunk, taken from the decoder once it is done; nullptr while it decodes, and for a
// sound that cannot be played.
Mix_Chunk* MixerAudioBackend::chunkOf(std::uint64_t sound) {
  if (const auto it = chunks_.find(sound); it != chunks_.end()) return it->second;
  if (!decoder_.has(sound) || decoder_.isDecoding(sound)) return nullptr;
  std::string whyNot;
  Mix_Chunk* chunk = decoder_.take(sound, whyNot);
  if (!chunk) {
    logLine("audio: cannot decode " + whyNot);
    return nullptr;
  }
  return chunks_[sound] = chunk;
}

void MixerAudioBackend::unload(std::uint64_t sound) {
  for (int c = 1; c <= Audio::kChannelCount; ++c) {
    const auto& waiting = waiting_[static_cast<size_t>(c)];
    if (waiting && waiting->sound == sound) stop(c);
  }
  if (decoder_.has(sound)) {
    std::string whyNot;
    if (Mix_Chunk* chunk = decoder_.take(sound, whyNot)) chunks_[sound] = chunk;
  }
  auto it = chunks_.find(sound);
  if (it == chunks_.end()) return;
  // A chunk still on a channel must not be freed under the mixer.
  for (int c = 1; c <= Audio::kChannelCount; ++c) {
    if (Mix_GetChunk(c - 1) == it->second && Mix_Playing(c - 1)) stop(c);
  }
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

void MixerAudioBackend::play(int channel, std::uint64_t sound, int loops, std::uint64_t playId) {
  {
    std::lock_guard lock(mutex_);
    playing_[static_cast<size_t>(channel)] = playId;
  }
  {
    // A play that waits for its stream is not heard yet, whatever the channel played before.
    std::lock_guard lock(mixedMutex_);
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
    if (w.paused) Mix_Pause(c - 1);
  }
}

void MixerAudioBackend::start(int channel, std::uint64_t sound, int loops, std::uint64_t playId) {
  Mix_Chunk* chunk = chunkOf(sound);
  if (!chunk) {
    std::lock_guard lock(mutex_);
    ended_.push_back({channel, playId});  // nothing to play: it is over at once
    return;
  }
  {
    std::lock_guard lock(mixedMutex_);
    mixed_[static_cast<size_t>(channel)] = {.bufferMs = bufferMs_};
  }
  // The mixer drops a channel's effects when its play ends or is halted, and Audio plays only on
  // free channels, so the count starts with the first buffer of this play.
  Mix_RegisterEffect(channel - 1, &MixerAudioBackend::countMixed, nullptr, this);
  if (Mix_PlayChannel(channel - 1, chunk, loops) < 0) {
    Mix_UnregisterEffect(channel - 1, &MixerAudioBackend::countMixed);
    std::lock_guard lock(mutex_);
    ended_.push_back({channel, playId});  // could not start: it is over at once
  }
}

void MixerAudioBackend::stop(int channel) {
  waiting_[static_cast<size_t>(channel)].reset();
  {
    std::lock_guard lock(mutex_);
    playing_[static_cast<size_t>(channel)] = 0;
  }
  Mix_HaltChannel(channel - 1);
}

void MixerAudioBackend::pause(int channel) {
  if (auto& waiting = waiting_[static_cast<size_t>(channel)])
    waiting->paused = true;
  else
    Mix_Pause(channel - 1);
}
void MixerAudioBackend::resume(int channel) {
  if (auto& waiting = waiting_[static_cast<size_t>(channel)])
    waiting->paused = false;
  else
    Mix_Resume(channel - 1);
}

void MixerAudioBackend::setVolume(int channel, double volume) {
  Mix_Volume(channel - 1, static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
}

MixerAudioBackend::Mixed MixerAudioBackend::mixed(int channel) const {
  if (channel < 1 || channel > Audio::kChannelCount) return {};
  std::lock_guard lock(mixedMutex_);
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
  for (const auto& [sound, chunk] : chunks_) bytes += chunk->alen;
  return bytes;
}

// Runs on the mixer's thread for each piece of the channel's play it mixes; the samples pass
// unchanged.
void MixerAudioBackend::countMixed(int mixerChannel, void*, int bytes, void* self) {
  auto& backend = *static_cast<MixerAudioBackend*>(self);
  std::lock_guard lock(backend.mixedMutex_);
  Mixed& mixed = backend.mixed_[static_cast<size_t>(mixerChannel) + 1];
  mixed.at = std::chrono::steady_clock::now();
  if (mixed.ms == 0) mixed.startedAt = mixed.at;
  mixed.ms += bytes / backend.bytesPerMs_;
}

// Runs on the mixer's thread: only note the end; a halt by stop() has cleared the play already.
void MixerAudioBackend::onChannelFinished(int mixerChannel) {
  MixerAudioBackend* self = openBackend;
  if (!self) return;
  const int channel = mixerChannel + 1;
  std::lock_guard lock(self->mutex_);
  const std::uint64_t playId = self->playing_[static_cast<size_t>(channel)];
  if (playId == 0) return;
  self->playing_[static_cast<size_t>(channel)] = 0;
  self->ended_.push_back({channel, playId});
}

void MixerAudioBackend::deliverEnds() {
  std::vector<std::pair<int, std::uint64_t>> ended;
  {
    std::lock_guard lock(mutex_);
    ended.swap(ended_);
  }
  for (const auto& [channel, playId] : ended) reportEnd(channel, playId);
}

}  // namespace platform::sdl
