#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/data/Zip.h"

namespace platform::zip {

// What an extraction sends to the loop: the listener's event, and for a failure the reason to log.
struct ZipReport {
  ZipEvent event;
  std::string failure;
};

// What one archive may unpack to: more is taken for a zip bomb and refused before anything is written,
// and again while writing, since the sizes an archive declares may lie.
struct ExtractLimits {
  std::uint64_t maxBytes = std::uint64_t{256} << 20;
  std::uint64_t maxEntries = 10000;
};

// Extracts the archive at zipPath into dstFolder, on the calling thread. `stopped` is asked between
// entries: when nobody waits for the result any more, the rest is left undone.
ZipReport extractArchive(const std::string& zipPath, const std::string& dstFolder,
                         const std::function<bool()>& stopped, const ExtractLimits& limits = {});

}  // namespace platform::zip
