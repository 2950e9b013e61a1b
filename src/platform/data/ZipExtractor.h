#pragma once
#include <functional>
#include <string>

#include "platform/data/Zip.h"

namespace platform::zip {

// What an extraction sends to the loop: the listener's event, and for a failure the reason to log.
struct ZipReport {
  ZipEvent event;
  std::string failure;
};

// Extracts the archive at zipPath into dstFolder, on the calling thread. `stopped` is asked between
// entries: when nobody waits for the result any more, the rest is left undone.
ZipReport extractArchive(const std::string& zipPath, const std::string& dstFolder,
                         const std::function<bool()>& stopped);

}  // namespace platform::zip
