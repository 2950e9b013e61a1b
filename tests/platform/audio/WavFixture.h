#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/system/FileSystem.h"

namespace platform::testing {

// A silent 8 kHz mono 16-bit WAV of exactly `ms` milliseconds: the headless audio lets it last
// that long on the virtual clock, a real mixer on the wall clock.
inline std::vector<std::uint8_t> wavBytes(int ms) {
  const std::uint32_t frames = 8 * static_cast<std::uint32_t>(ms), dataBytes = frames * 2;
  constexpr std::size_t kHeaderBytes = 44;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kHeaderBytes + dataBytes);
  auto text = [&](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  u32(8000 * 2);
  u16(2);
  u16(16);
  text("data");
  u32(dataBytes);
  bytes.resize(bytes.size() + dataBytes, 0);
  return bytes;
}

// A silent sound of exactly `ms` milliseconds, written to the current runtime's temporary folder and
// loaded from there.
inline SoundHandle loadSilentSound(const std::string& name, int ms) {
  const auto path = Runtime::current().files().pathForFile(name, Directory::temporary);
  EXPECT_TRUE(files::writeBytes(*path, wavBytes(ms))) << name;
  return audio().loadSound(name, Directory::temporary);
}

}  // namespace platform::testing
