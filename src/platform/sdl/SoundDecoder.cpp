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

// The file's samples as 16-bit integers, interleaved; empty, with the reason, when it cannot be read.
std::vector<Sint16> readSamples(const std::string& path, SF_INFO& info, std::string& whyNot) {
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), &sf_close);
  if (!file) {
    whyNot = sf_strerror(nullptr);
    return {};
  }
  // A downloaded story brings sounds of its own, so the header is not trusted.
  if (info.channels < 1 || info.channels > kMaxChannels) {
    whyNot = std::to_string(info.channels) + " channels";
    return {};
  }
  std::vector<Sint16> samples;
  // The length in the header is a hint only: an mp3 without one says little.
  if (info.frames > 0 && info.frames <= kMaxReservedFrames)
    samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
  std::vector<Sint16> block(static_cast<std::size_t>(kReadFrames * info.channels));
  for (sf_count_t read = 0; (read = sf_readf_short(file.get(), block.data(), kReadFrames)) > 0;)
    samples.insert(samples.end(), block.begin(), block.begin() + read * info.channels);
  if (samples.empty()) whyNot = "no samples";
  return samples;
}

}  // namespace

// SDL_AudioCVT rather than SDL_AudioStream: this SDL's stream drops the last part of a sound when it
// changes the rate.
std::optional<Samples> decodeSound(const std::string& path, int rate, std::string& whyNot) {
  SF_INFO info{};
  const std::vector<Sint16> read = readSamples(path, info, whyNot);
  if (read.empty()) return std::nullopt;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(info.channels), info.samplerate, AUDIO_S16SYS,
                        1, rate) < 0) {
    whyNot = SDL_GetError();
    return std::nullopt;
  }
  cvt.len = static_cast<int>(read.size() * sizeof(Sint16));
  // The converter works in place and needs len_mult times the input's room on the way.
  Samples samples((static_cast<std::size_t>(cvt.len) * cvt.len_mult + 1) / sizeof(Sint16));
  std::copy(read.begin(), read.end(), samples.begin());
  cvt.buf = reinterpret_cast<Uint8*>(samples.data());
  if (SDL_ConvertAudio(&cvt) != 0) {
    whyNot = SDL_GetError();
    return std::nullopt;
  }
  samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(Sint16));
  samples.shrink_to_fit();  // the room the conversion needed is given back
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
