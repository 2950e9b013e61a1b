#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform::sdl {

// A sound decoded whole in the mixer's format: mono 16-bit samples at the device's rate.
using Samples = std::vector<std::int16_t>;

// Mixes whole decoded sounds on numbered voices into one mono buffer: each voice plays its sound
// as many times as it was asked to, at the voice's own gain, and the sum is clipped to 16 bits.
// It only points at the samples, which must outlive their play. Not thread-safe: the device's
// callback and the loop share it under the device's lock.
class ChannelMixer {
 public:
  // What one voice did in a buffer: the sample frames it added and whether its play ended there.
  using VoiceListener = std::function<void(int voice, int frames, bool ended)>;

  explicit ChannelMixer(int voices) : voices_(static_cast<std::size_t>(voices)) {}

  // Plays from the first sample, loops + 1 times, or for ever at -1.
  void play(int voice, const Samples& sound, int loops);
  void stop(int voice) { at(voice) = Voice{.gain = at(voice).gain}; }
  void setPaused(int voice, bool paused) { at(voice).paused = paused; }
  // A voice's gain is its own: it outlives the plays on it.
  void setGain(int voice, float gain) { at(voice).gain = gain; }
  // The sound the voice plays, nullptr when it is free.
  const Samples* sound(int voice) const { return voices_[static_cast<std::size_t>(voice)].sound; }

  // Fills `out` with the mix of every voice that plays and is not paused, and tells `listener` of
  // each voice that added samples or ended.
  void mix(std::span<std::int16_t> out, const VoiceListener& listener);

 private:
  struct Voice {
    const Samples* sound = nullptr;
    std::size_t next = 0;  // the next sample to mix
    int loops = 0;         // plays left after this one; -1 for ever
    float gain = 1;
    bool paused = false;
  };
  Voice& at(int voice) { return voices_[static_cast<std::size_t>(voice)]; }
  int mixVoice(Voice& voice, std::span<float> sum);

  std::vector<Voice> voices_;
  std::vector<float> sum_;
};

}  // namespace platform::sdl
