#pragma once
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace platform::sdl {

// The sample format of the opened mixer, which every chunk is converted to.
struct MixSpec {
  int rate = 0;
  std::uint16_t format = 0;
  int channels = 0;
};

// Reads a whole sound file (mp3, wav, ogg) with libsndfile and converts it to the mixer's format,
// in one buffer of its final size. SDL_mixer's own loader is not used: it holds a lock of its own
// for as long as it decodes, so a long piece of music decoding on a thread held up every sound
// loaded on the loop's thread meanwhile. Safe on any thread once the mixer is open. nullptr, with
// the reason in `whyNot`, when it cannot be read.
Mix_Chunk* decodeChunk(const std::string& path, const MixSpec& spec, std::string& whyNot);

// Decodes sound files whole into mixer chunks, each on a thread of its own, so that a long piece of
// music does not hold up the frame that loads it (decoding a minute of mp3 takes tens of ms).
// Used from the loop's thread only; the mixer must stay open while anything decodes.
class ChunkDecoder {
 public:
  ChunkDecoder() = default;
  ~ChunkDecoder();
  ChunkDecoder(const ChunkDecoder&) = delete;
  ChunkDecoder& operator=(const ChunkDecoder&) = delete;

  void start(std::uint64_t sound, const std::string& path, const MixSpec& spec);
  // Started and not yet finished.
  bool isDecoding(std::uint64_t sound) const;
  // Whether the sound was started here and not taken yet.
  bool has(std::uint64_t sound) const { return jobs_.contains(sound); }
  // Hands over the finished chunk, first waiting for it; nullptr, with the file and the reason in
  // `whyNot`, when it could not be decoded.
  Mix_Chunk* take(std::uint64_t sound, std::string& whyNot);
  // Waits for every job and frees what they decoded.
  void clear();

 private:
  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    std::string error;
  };
  std::unordered_map<std::uint64_t, std::future<Decoded>> jobs_;
};

}  // namespace platform::sdl
