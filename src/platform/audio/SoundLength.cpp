#include "platform/audio/SoundLength.h"

#include <sndfile.h>

namespace platform {

std::optional<double> soundLengthMs(const std::string& path, std::string& whyNot) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  // libsndfile calls a file it cannot decode one that "does not exist"; the caller knows it does.
  if (!file) {
    whyNot = "not a sound that can be decoded";
    return std::nullopt;
  }
  sf_close(file);
  if (info.samplerate <= 0 || info.frames < 0 || info.frames == SF_COUNT_MAX) {
    whyNot = "no length in the file";
    return std::nullopt;
  }
  return 1000.0 * static_cast<double>(info.frames) / info.samplerate;
}

}  // namespace platform
