/*
 * Mixes the playing voices into one 16-bit buffer. mix lets mixVoice add each voice to a float sum
 * while advancing its position and loop count, frees voices that ended, and reports to the
 * listener.
 */
#include "platform/sdl/ChannelMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::sdl {
namespace {
constexpr float kLow = std::numeric_limits<std::int16_t>::min();
constexpr float kHigh = std::numeric_limits<std::int16_t>::max();
}  // namespace

void ChannelMixer::play(int voice, const Samples& sound, int loops) {
  Voice& v = at(voice);
  // A new play also lifts a pause left on the voice.
  v = Voice{.sound = &sound, .loops = loops, .gain = v.gain};
}

// Adds the voice into `sum` until the buffer is full or its last play is over; the frames added.
int ChannelMixer::mixVoice(Voice& voice, std::span<float> sum) {
  const Samples& sound = *voice.sound;
  std::size_t done = 0;
  while (done < sum.size()) {
    if (voice.next == sound.size()) {
      // An empty sound would loop for ever without adding a sample.
      if (voice.loops == 0 || sound.empty()) break;
      if (voice.loops > 0) --voice.loops;
      voice.next = 0;
    }
    // Three samples with one loop in a buffer of 8 are added as 3 and 3, and 6 is returned.
    const std::size_t n = std::min(sum.size() - done, sound.size() - voice.next);
    for (std::size_t i = 0; i < n; ++i)
      sum[done + i] += static_cast<float>(sound[voice.next + i]) * voice.gain;
    done += n;
    voice.next += n;
  }
  return static_cast<int>(done);
}

void ChannelMixer::mix(std::span<std::int16_t> out, const VoiceListener& listener) {
  sum_.assign(out.size(), 0.0f);
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& voice = voices_[i];
    if (!voice.sound || voice.paused) continue;
    const int frames = mixVoice(voice, sum_);
    const bool ended = voice.next == voice.sound->size() && (voice.loops == 0 || voice.sound->empty());
    // Freed before the listener hears of it, so a play begun there is kept.
    if (ended) stop(static_cast<int>(i));
    if (frames > 0 || ended) listener(static_cast<int>(i), frames, ended);
  }
  // Clipping waits for the full sum: 30000 + 30000 - 30000 stays 30000.
  std::transform(sum_.begin(), sum_.end(), out.begin(),
                 [](float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, kLow, kHigh))); });
}

}  // namespace platform::sdl
