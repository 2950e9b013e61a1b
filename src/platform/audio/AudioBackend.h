#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform {

struct SoundSource {
  std::string file;  // as the app named it
  std::string path;  // where it lies
  bool stream = false;
};

// The device side of audio: it plays on numbered channels and measures sounds. Which channel
// plays what, completions, volumes kept per channel and fades are the rules of Audio, the same on
// every backend.
class AudioBackend {
 public:
  using EndListener = std::function<void(int channel, std::uint64_t playId)>;
  virtual ~AudioBackend() = default;

  // Reads a sound; false, with the reason, when it cannot be played.
  virtual bool load(std::uint64_t sound, const SoundSource& source, std::string& whyNot) = 0;
  virtual void unload(std::uint64_t sound) = 0;
  // Plays the sound loops + 1 times, or for ever at -1, at the channel's volume.
  virtual void play(int channel, std::uint64_t sound, int loops, std::uint64_t playId) = 0;
  virtual void stop(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void setVolume(int channel, double volume) = 0;
  // How far into the channel's current play a listener is, in ms, by the device's own clock: 0
  // until it is heard. None where the backend has no such clock; the loop's clock stands in then.
  virtual std::optional<double> heardMs(int channel) const {
    (void)channel;
    return std::nullopt;
  }

  // A play that ends by itself is reported here, on the loop's thread, on a turn of its own.
  void setEndListener(EndListener listener) { onEnd_ = std::move(listener); }

 protected:
  void reportEnd(int channel, std::uint64_t playId) {
    if (onEnd_) onEnd_(channel, playId);
  }

 private:
  EndListener onEnd_;
};

}  // namespace platform
