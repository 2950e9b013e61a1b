#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Lifetime.h"
#include "platform/sdl/ChannelMixer.h"
#include "platform/sdl/SoundDecoder.h"

namespace platform::sdl {

// Sound mixed by our own ChannelMixer on SDL's audio callback, from files decoded whole by
// decodeSound: one mixer voice per audio channel, streams decoded whole too so that music follows
// the same channel rules as effects. A stream decodes on a thread of its own: loading it only checks
// that its file opens, and a play asked for while it decodes starts on the first frame after it is
// ready (one that cannot be decoded then ends at once, with a log line). The callback notes ends on
// the audio thread; they are handed to the loop each frame.
class MixerAudioBackend : public AudioBackend, private Lifetime {
 public:
  // Opens the audio device; `ok()` says whether it worked (SDL's dummy and disk drivers count).
  explicit MixerAudioBackend(Runtime& runtime);
  ~MixerAudioBackend() override;
  bool ok() const { return device_ != 0; }
  // Why the device did not open, when it did not.
  const std::string& error() const { return error_; }

  bool load(std::uint64_t sound, const SoundSource& source, std::string& whyNot) override;
  void unload(std::uint64_t sound) override;
  void play(int channel, std::uint64_t sound, int loops, std::uint64_t playId) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void setVolume(int channel, double volume) override;

  // How far the mixer has got into a channel's current or last play, loops included: the audio
  // callback counts the channel's samples as it mixes them into the device's buffers. Until the first
  // buffer with the play has been mixed, ms is 0 and the times mean nothing.
  struct Mixed {
    double ms = 0;        // handed to the device, up to the end of the last buffer
    double bufferMs = 0;  // the length of one device buffer
    std::chrono::steady_clock::time_point startedAt;  // when the first buffer was mixed
    std::chrono::steady_clock::time_point at;         // when the last buffer was mixed
  };
  Mixed mixed(int channel) const;
  // From the samples mixed: the device plays a buffer once it is mixed, so a listener is a buffer
  // behind the count, and moves through that buffer by the clock, never faster than the sound's
  // own pace from its first buffer.
  std::optional<double> heardMs(int channel) const override;
  // The decoded sounds held now, in bytes; a stream still decoding counts once it is done.
  std::size_t heldBytes() const;

 private:
  bool openDevice();
  static void fill(void* self, std::uint8_t* stream, int bytes);
  const Samples* samplesOf(std::uint64_t sound);
  void start(int channel, std::uint64_t sound, int loops, std::uint64_t playId);
  void startWaiting();
  void deliverEnds();

  // A play asked for while its stream was still decoding.
  struct Waiting {
    std::uint64_t sound = 0;
    int loops = 0;
    std::uint64_t playId = 0;
    bool paused = false;
  };

  Runtime& runtime_;
  std::uint32_t device_ = 0;
  std::string error_;
  int frameListener_ = 0;
  // The mixer's voices point into these: a sound is stopped everywhere before it is dropped.
  std::unordered_map<std::uint64_t, Samples> sounds_;
  SoundDecoder decoder_;
  std::array<std::optional<Waiting>, Audio::kChannelCount + 1> waiting_{};
  // Shared with the device's callback, which runs holding the device's lock; the loop thread takes
  // the same lock to touch them.
  ChannelMixer mixer_{Audio::kChannelCount};
  // Which play each channel runs; 0 once the loop itself stopped it (a stop is no natural end).
  std::array<std::uint64_t, Audio::kChannelCount + 1> playing_{};
  std::vector<std::pair<int, std::uint64_t>> ended_;
  // The ends being handed to the loop, on the loop's thread only.
  std::vector<std::pair<int, std::uint64_t>> delivering_;
  std::array<Mixed, Audio::kChannelCount + 1> mixed_{};
  double bufferMs_ = 0;
};

}  // namespace platform::sdl
