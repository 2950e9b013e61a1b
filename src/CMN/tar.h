#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/system/FileSystem.h"

// Extracts the regular files of a tar archive, in one synchronous pass.
namespace CMN::tar {

// What the archive may unpack to at most; past either bound the rest of it is refused.
inline constexpr std::uint64_t kMaxUnpackedBytes = 256ull << 20;
inline constexpr std::size_t kMaxEntries = 10000;

struct UntarResult {
  // None when the archive cannot be opened; false when any part of it was refused or not written.
  std::optional<bool> value;
  std::string message;  // why it cannot be opened
};

// Called after the last entry with the archive's name and whether every file of it was written.
using UntarCallback = std::function<void(const std::string& fileName, bool ok)>;

// Writes each file entry under its name into dstDir, into folders that already exist (none is made),
// replacing a file of that name. Links, device files, names that could leave dstDir and entries past
// the bounds are refused; a header that fails its checks ends the read. A file written into the
// documents folder is kept out of cloud backups when backup is false (not merely absent).
UntarResult untar(const std::string& fileName, platform::Directory srcDir, platform::Directory dstDir,
                  const UntarCallback& callback = {}, std::optional<bool> backup = std::nullopt);

}  // namespace CMN::tar
