#pragma once

#include <filesystem>
#include <string>

namespace morglet::voice {

// The intermediate WAV of a sound lies in the work tree at the sound's resource path, with ".wav".
inline std::string wavFor(const std::string& workRoot, const std::string& resourcePath) {
  std::filesystem::path p = std::filesystem::path(workRoot) / resourcePath;
  p.replace_extension(".wav");
  return p.string();
}

}  // namespace morglet::voice
