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

// More than any archive of ours unpacks to, and little enough that a small hostile archive cannot
// fill the device: a few hundred bytes of bzip2 unpack to hundreds of megabytes.
inline constexpr std::uint64_t kMaxUnpackedBytes = 256ull << 20;

// Extracts the archive at zipPath into dstFolder, on the calling thread. `stopped` is asked between
// entries: when nobody waits for the result any more, the rest is left undone. An archive that says
// it unpacks to more than maxBytes is refused whole; one that lies about its sizes stops when it
// passes them, keeping no part of the entry it was writing.
ZipReport extractArchive(const std::string& zipPath, const std::string& dstFolder,
                         const std::function<bool()>& stopped, std::uint64_t maxBytes = kMaxUnpackedBytes);

}  // namespace platform::zip
