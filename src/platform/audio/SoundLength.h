#pragma once
#include <optional>
#include <string>

namespace platform {

// The playing time of a sound file in milliseconds, read from the file itself (wav, ogg, mp3 and
// whatever else libsndfile decodes); none, with the reason, when it cannot be read.
std::optional<double> soundLengthMs(const std::string& path, std::string& whyNot);

}  // namespace platform
