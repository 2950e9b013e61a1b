#include "platform/sdl/SoundDecoder.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {
namespace {

constexpr sf_count_t kReadFrames = 16384;
// The most SDL's converter takes.
constexpr int kMaxChannels = 8;
// Ten minutes at 48 kHz.
constexpr sf_count_t kMaxReservedFrames = sf_count_t{48000} * 600;

// Appends the file's samples to `samples`, as 16-bit integers interleaved, a block at a time
// straight into the buffer.
void readInto(SNDFILE* file, int channels, Samples& samples) {
  for (;;) {
    const std::size_t at = samples.size();
    samples.resize(at + static_cast<std::size_t>(kReadFrames * channels));
    const sf_count_t read = std::max<sf_count_t>(sf_readf_short(file, samples.data() + at, kReadFrames), 0);
    samples.resize(at + static_cast<std::size_t>(read * channels));
    if (read == 0) return;
  }
}

}  // namespace

// SDL_AudioCVT rather than SDL_AudioStream: this SDL's stream drops the last part of a sound when it
// changes the rate. The converter works in place and needs len_mult times the input's room on the
// way, so the samples are read into a buffer that has that room from the start: a long piece of
// music is then held once while it is converted, not twice.
std::optional<Samples> decodeSound(const std::string& path, int rate, std::string& whyNot) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), &sf_close);
  if (!file) {
    whyNot = sf_strerror(nullptr);
    return std::nullopt;
  }
  // A downloaded story brings sounds of its own, so the header is not trusted.
  if (info.channels < 1 || info.channels > kMaxChannels) {
    whyNot = std::to_string(info.channels) + " channels";
    return std::nullopt;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(info.channels), info.samplerate, AUDIO_S16SYS,
                        1, rate) < 0) {
    whyNot = SDL_GetError();
    return std::nullopt;
  }
  Samples samples;
  // The length in the header is a hint only: an mp3 without one says little. The last block read
  // may reach past the length it gives.
  if (info.frames > 0 && info.frames <= kMaxReservedFrames)
    samples.reserve(static_cast<std::size_t>((info.frames + kReadFrames) * info.channels * cvt.len_mult));
  readInto(file.get(), info.channels, samples);
  if (samples.empty()) {
    whyNot = "no samples";
    return std::nullopt;
  }
  cvt.len = static_cast<int>(samples.size() * sizeof(Sint16));
  samples.resize((static_cast<std::size_t>(cvt.len) * cvt.len_mult + 1) / sizeof(Sint16));
  cvt.buf = reinterpret_cast<Uint8*>(samples.data());
  if (SDL_ConvertAudio(&cvt) != 0) {
    whyNot = SDL_GetError();
    return std::nullopt;
  }
  samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(Sint16));
  // The room the conversion needed is given back, unless it is little: giving it back copies the
  // sound, which would hold it twice for a moment.
  if (samples.capacity() - samples.size() > samples.size() / 8) samples.shrink_to_fit();
  return samples;
}

SoundDecoder::~SoundDecoder() {
  clear();
}

// SDL's error text is kept per thread, so the reason is read on the decoding thread itself.
void SoundDecoder::start(std::uint64_t sound, const std::string& path, int rate) {
  jobs_[sound] = std::async(std::launch::async, [path, rate] {
    Decoded decoded;
    decoded.samples = decodeSound(path, rate, decoded.error);
    if (!decoded.samples) decoded.error = path + ": " + decoded.error;
    return decoded;
  });
}

bool SoundDecoder::isDecoding(std::uint64_t sound) const {
  const auto it = jobs_.find(sound);
  return it != jobs_.end() && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::optional<Samples> SoundDecoder::take(std::uint64_t sound, std::string& whyNot) {
  const auto it = jobs_.find(sound);
  if (it == jobs_.end()) {
    whyNot = "not being decoded";
    return std::nullopt;
  }
  Decoded decoded = it->second.get();
  jobs_.erase(it);
  whyNot = std::move(decoded.error);
  return std::move(decoded.samples);
}

void SoundDecoder::clear() {
  for (auto& [sound, job] : jobs_) job.wait();
  jobs_.clear();
}

}  // namespace platform::sdl
