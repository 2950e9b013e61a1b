#include "platform/sdl/ChunkDecoder.h"

#include <SDL_mixer.h>

#include <chrono>

namespace platform::sdl {

ChunkDecoder::~ChunkDecoder() {
  clear();
}

// SDL's error text is kept per thread, so the reason is read on the decoding thread itself.
void ChunkDecoder::start(std::uint64_t sound, const std::string& path) {
  jobs_[sound] = std::async(std::launch::async, [path] {
    Decoded decoded{Mix_LoadWAV(path.c_str()), {}};
    if (!decoded.chunk) decoded.error = path + ": " + Mix_GetError();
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
