#include "platform/sdl/ChunkDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sndfile.h>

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
Mix_Chunk* decodeChunk(const std::string& path, const MixSpec& spec, std::string& whyNot) {
  SF_INFO info{};
  const std::vector<Sint16> samples = readSamples(path, info, whyNot);
  if (samples.empty()) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(info.channels), info.samplerate, spec.format,
                        static_cast<Uint8>(spec.channels), spec.rate) < 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  cvt.len = static_cast<int>(samples.size() * sizeof(Sint16));
  cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(cvt.len) * cvt.len_mult));
  if (!cvt.buf) {
    whyNot = "out of memory";
    return nullptr;
  }
  SDL_memcpy(cvt.buf, samples.data(), static_cast<std::size_t>(cvt.len));
  Mix_Chunk* chunk = nullptr;
  if (SDL_ConvertAudio(&cvt) == 0) {
    // The room the conversion needed is given back.
    auto* buffer = static_cast<Uint8*>(SDL_realloc(cvt.buf, static_cast<std::size_t>(cvt.len_cvt)));
    if (buffer) cvt.buf = buffer;
    chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.len_cvt));
  }
  if (!chunk) {
    whyNot = SDL_GetError();
    SDL_free(cvt.buf);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the buffer with the chunk
  return chunk;
}

ChunkDecoder::~ChunkDecoder() {
  clear();
}

// SDL's error text is kept per thread, so the reason is read on the decoding thread itself.
void ChunkDecoder::start(std::uint64_t sound, const std::string& path, const MixSpec& spec) {
  jobs_[sound] = std::async(std::launch::async, [path, spec] {
    Decoded decoded;
    decoded.chunk = decodeChunk(path, spec, decoded.error);
    if (!decoded.chunk) decoded.error = path + ": " + decoded.error;
    return decoded;
  });
}

bool ChunkDecoder::isDecoding(std::uint64_t sound) const {
  const auto it = jobs_.find(sound);
  return it != jobs_.end() && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

Mix_Chunk* ChunkDecoder::take(std::uint64_t sound, std::string& whyNot) {
  const auto it = jobs_.find(sound);
  if (it == jobs_.end()) {
    whyNot = "not being decoded";
    return nullptr;
  }
  Decoded decoded = it->second.get();
  jobs_.erase(it);
  whyNot = std::move(decoded.error);
  return decoded.chunk;
}

void ChunkDecoder::clear() {
  for (auto& [sound, job] : jobs_) {
    if (Mix_Chunk* chunk = job.get().chunk) Mix_FreeChunk(chunk);
  }
  jobs_.clear();
}

}  // namespace platform::sdl
