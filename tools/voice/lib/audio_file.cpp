/*
 * Moves mono 16-bit sound between Pcm and files through libsndfile, throwing ToolError when a file
 * cannot be opened or a write comes up short.
 */
#include "audio_file.h"

#include <sndfile.h>

#include <filesystem>

#include "tool_error.h"

namespace morglet::voice {

void writeWav(const std::string& path, const Pcm& pcm) {
  const auto folder = std::filesystem::path(path).parent_path();
  // A bare file name has an empty parent path, for which there is no folder to create.
  if (!folder.empty()) std::filesystem::create_directories(folder);
  SF_INFO info{};
  info.samplerate = pcm.rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw ToolError("cannot write " + path + ": " + sf_strerror(nullptr));
  const auto written = sf_write_short(file, pcm.samples.data(), sf_count_t(pcm.samples.size()));
  // Closed before the count is checked, so the throw below does not leak the handle.
  sf_close(file);
  if (written != sf_count_t(pcm.samples.size())) throw ToolError("short write to " + path);
}

Pcm readAudio(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw ToolError("cannot read " + path + ": " + sf_strerror(nullptr));
  std::vector<int16_t> frames(size_t(info.frames) * size_t(info.channels));
  const auto got = sf_readf_short(file, frames.data(), info.frames);
  sf_close(file);
  Pcm pcm{info.samplerate, {}};
  // Keeps only the frames actually decoded, which may be fewer than the header announced.
  pcm.samples.resize(size_t(got));
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    int sum = 0;
    for (int c = 0; c < info.channels; ++c) sum += frames[i * size_t(info.channels) + size_t(c)];
    // Averages the channels, truncating toward zero: 100 and 201 give 150. The int sum leaves room
    // for values beyond 16 bits.
    pcm.samples[i] = int16_t(sum / info.channels);
  }
  return pcm;
}

}  // namespace morglet::voice
