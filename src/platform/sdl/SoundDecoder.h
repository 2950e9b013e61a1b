#pragma once
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/sdl/ChannelMixer.h"

namespace platform::sdl {

// Reads a whole sound file (mp3, wav, ogg) with libsndfile and converts it to the mixer's format at
// `rate`, in one buffer of its final size. Safe on any thread. None, with the reason in `whyNot`,
// when it cannot be read.
std::optional<Samples> decodeSound(const std::string& path, int rate, std::string& whyNot);

// Decodes sound files whole, each on a thread of its own, so that a long piece of music does not
// hold up the frame that loads it (decoding a minute of mp3 takes tens of ms). Used from the loop's
// thread only.
class SoundDecoder {
 public:
  SoundDecoder() = default;
  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  void start(std::uint64_t sound, const std::string& path, int rate);
  // Started and not yet finished.
  bool isDecoding(std::uint64_t sound) const;
  // Whether the sound was started here and not taken yet.
  bool has(std::uint64_t sound) const { return jobs_.contains(sound); }
  // Hands over the finished samples, first waiting for them; none, with the file and the reason in
  // `whyNot`, when they could not be decoded.
  std::optional<Samples> take(std::uint64_t sound, std::string& whyNot);
  // Waits for every job and drops what they decoded.
  void clear();

 private:
  struct Decoded {
    std::optional<Samples> samples;
    std::string error;
  };
  std::unordered_map<std::uint64_t, std::future<Decoded>> jobs_;
};

}  // namespace platform::sdl
