/*
 * Unpacks a tar archive in one forward pass over a stream. untar resolves the destination to a
 * real path and gives it to a Reader, which takes a header block, checks it, and then consumes
 * exactly the data that follows, so that the next read starts on a header. A problem limited to
 * one entry goes through refuse and the pass continues; one that leaves the position or the sizes
 * in doubt goes through stop and ends it. Either one makes the final result false.
 */
#include "CMN/tar.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "CMN/KPUtil/Log.h"
#include "CMN/TarHeader.h"
#include "platform/core/Runtime.h"
#include "platform/data/Zip.h"
#include "platform/services/SystemServices.h"

namespace CMN::tar {
namespace {

// No name of ours is longer; a longer "long name" entry is a damaged or hostile archive.
constexpr std::uint64_t kMaxLongNameBytes = 4096;

// realpath follows symbolic links and fails for a path that does not exist, so none also means a
// missing folder.
std::optional<std::string> realFolder(const std::string& path) {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return std::nullopt;
  return std::string(resolved);
}

// The added slash keeps a sibling such as /data/docs2 from counting as inside /data/docs.
bool isInside(const std::string& folder, const std::string& root) {
  return folder == root || folder.starts_with(root + "/");
}

// Rounds up to whole blocks: with blocks of 512 bytes, 0 stays 0, 512 stays 512 and 513 becomes
// 1024.
std::uint64_t paddedSize(std::uint64_t size) {
  return (size + kBlockSize - 1) / kBlockSize * kBlockSize;
}

class Reader {
 public:
  Reader(std::ifstream& in, std::uint64_t archiveBytes, std::string root, bool excludeFromBackup)
      : in_(in), remaining_(archiveBytes), root_(std::move(root)), excludeFromBackup_(excludeFromBackup) {}

  // False when anything was refused or could not be written.
  bool run() {
    Block block;
    while (readHeaderBlock(block)) {
      if (!readEntry(block)) return false;
    }
    return ok_;
  }

 private:
  bool readHeaderBlock(Block& block) {
    while (readBlock(block)) {
      // Tar sums a header with its eight checksum bytes taken as spaces, 8 × 32 = 256, which is
      // all that a block of zeros adds up to. Such blocks are passed over and do not end the read.
      if (headerSum(block) > 256) return true;
    }
    return false;
  }

  bool readBlock(Block& block) {
    if (remaining_ < kBlockSize) return false;
    in_.read(reinterpret_cast<char*>(block.data()), kBlockSize);
    remaining_ -= kBlockSize;
    return bool(in_);
  }

  // False ends the read: the header or the data after it cannot be trusted.
  bool readEntry(const Block& block) {
    TarHeader header = parseHeader(block);
    if (const auto problem = headerProblem(header, block)) return stop(*problem);
    if (++entries_ > kMaxEntries) return stop("more than " + std::to_string(kMaxEntries) + " entries");
    // Checked before any data is consumed, so the later subtractions of up to the padded size
    // cannot take remaining_ below zero.
    if (paddedSize(header.size) > remaining_) return stop("entry " + header.name + " is cut short");
    if (header.type == "long name" || header.type == "long link name") return readLongName(header);
    // Taken for skipped and refused types too, or a long name would stick to the wrong, later
    // entry.
    takePending(header);
    if (header.type == "file") return writeFile(header);
    if (header.type == "link" || header.type == "symlink" || header.type == "character" ||
        header.type == "block" || header.type == "fifo") {
      refuse(header.name, "a " + header.type + " entry");
    }
    return skip(paddedSize(header.size));
  }

  bool readLongName(const TarHeader& header) {
    if (header.size > kMaxLongNameBytes)
      return stop("long name of " + std::to_string(header.size) + " bytes");
    // Sized to whole blocks so that the padding is consumed along with the name.
    std::string data(paddedSize(header.size), '\0');
    in_.read(data.data(), std::streamsize(data.size()));
    remaining_ -= data.size();
    // Cuts at the first zero byte or at the stated size, whichever comes first: a size of 120 with
    // a zero at index 119 gives 119 characters.
    data.resize(std::min<std::size_t>(header.size, data.find('\0')));
    (header.type == "long name" ? pendingName_ : pendingLink_) = data;
    return bool(in_);
  }

  void takePending(TarHeader& header) {
    if (pendingName_) header.name = *std::exchange(pendingName_, std::nullopt);
    if (pendingLink_) header.linkname = *std::exchange(pendingLink_, std::nullopt);
  }

  bool skip(std::uint64_t bytes) {
    in_.seekg(std::streamoff(bytes), std::ios::cur);
    remaining_ -= bytes;
    return bool(in_);
  }

  bool writeFile(const TarHeader& header) {
    // unpacked_ never exceeds the allowance, so this subtraction cannot wrap, whereas adding a
    // huge size to unpacked_ could. Entries refused later for their name still count.
    if (header.size > kMaxUnpackedBytes - unpacked_) return stop("entries unpack to more than the allowance");
    unpacked_ += header.size;
    const auto target = targetPath(header.name);
    if (!target) return skip(paddedSize(header.size));
    // copyInto consumes only the file's own bytes: with 512-byte blocks, a file of 700 leaves 324
    // of padding to skip.
    return copyInto(*target, header) && skip(paddedSize(header.size) - header.size);
  }

  // Where the entry may be written, or none when it is refused.
  std::optional<std::string> targetPath(const std::string& name) {
    if (!platform::zip::isSafeEntryName(name) || name.back() == '/') {
      refuse(name, "its name could leave the folder");
      return std::nullopt;
    }
    const std::string path = platform::files::join(root_, name);
    // Resolves only the folder part, so a link among the parent folders is judged by where it
    // really leads.
    const auto folder = realFolder(path.substr(0, path.rfind('/')));
    if (!folder) {
      refuse(name, "its folder does not exist");
      return std::nullopt;
    }
    if (!isInside(*folder, root_)) {
      refuse(name, "its folder lies outside the destination");
      return std::nullopt;
    }
    return *folder + path.substr(path.rfind('/'));
  }

  // Writes beside the target and renames over it, so a link already at the target is replaced, never
  // followed, and an entry cut short leaves the old file as it was.
  bool copyInto(const std::string& target, const TarHeader& header) {
    // mkstemp replaces the six X's in place and creates the file; sharing the target's folder
    // keeps the rename within one folder.
    std::string temporary = target + ".untar-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
      refuse(header.name, "it cannot be opened for writing");
      return skip(header.size);
    }
    const bool copied = copyData(fd, header.size);
    const bool closed = ::close(fd) == 0;
    // A failed copy leaves the stream somewhere inside the entry, so the read must end. After a
    // failed close or rename the entry's bytes are all consumed and the next entry can follow.
    if (!copied) {
      ::unlink(temporary.c_str());
      return stop("entry " + header.name + " is cut short");
    }
    if (!closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
      ::unlink(temporary.c_str());
      refuse(header.name, "it cannot be written");
      return true;
    }
    if (excludeFromBackup_) excludeFromBackup(target, header.name);
    return true;
  }

  bool copyData(int fd, std::uint64_t size) {
    char buffer[64 * 1024];
    while (size > 0) {
      // A file of 150000 bytes goes in chunks of 65536, 65536 and 18928; a short write counts as
      // failure.
      const auto chunk = std::streamsize(std::min<std::uint64_t>(size, sizeof buffer));
      in_.read(buffer, chunk);
      if (!in_ || ::write(fd, buffer, std::size_t(chunk)) != chunk) return false;
      size -= std::uint64_t(chunk);
      remaining_ -= std::uint64_t(chunk);
    }
    return true;
  }

  static void excludeFromBackup(const std::string& path, const std::string& name) {
    const auto result = platform::services().setExcludeFromBackup(path);
    if (!result.ok) KPUtil::logDebug("tar.untar() can't exclude " + name + " from backup: " + result.error);
  }

  void refuse(const std::string& name, const std::string& reason) {
    KPUtil::logError("tar.untar() refused entry " + name + ": " + reason);
    ok_ = false;
  }

  bool stop(const std::string& problem) {
    KPUtil::logDebug("tar.untar() " + problem);
    ok_ = false;
    return false;
  }

  std::ifstream& in_;
  // Archive bytes not yet consumed; every read or skip must lower it by the same amount.
  std::uint64_t remaining_;
  std::string root_;
  bool excludeFromBackup_;
  bool ok_ = true;
  std::size_t entries_ = 0;
  std::uint64_t unpacked_ = 0;
  std::optional<std::string> pendingName_;
  std::optional<std::string> pendingLink_;
};

}  // namespace

UntarResult untar(const std::string& fileName, platform::Directory srcDir, platform::Directory dstDir,
                  const UntarCallback& callback, std::optional<bool> backup) {
  auto& files = platform::Runtime::current().files();
  const auto path = files.pathForFile(fileName, srcDir);
  std::ifstream in;
  if (path && !platform::files::isFolder(*path)) in.open(*path, std::ios::binary | std::ios::ate);
  if (!in) return {.value = std::nullopt, .message = "Error opening file " + fileName};
  // A stream opened at its end reports the archive's size as its position, and must be rewound
  // before reading.
  const auto archiveBytes = std::uint64_t(in.tellg());
  in.seekg(0);
  // The resource folder is part of the app and never written.
  if (dstDir != platform::Directory::resource) platform::files::makeFolders(files.root(dstDir));
  const auto root = dstDir == platform::Directory::resource ? std::nullopt : realFolder(files.root(dstDir));
  bool ok = false;
  if (root) {
    const bool exclude = dstDir == platform::Directory::documents && backup == false;
    ok = Reader(in, archiveBytes, *root, exclude).run();
  } else {
    KPUtil::logError("tar.untar() can't write into the folder for " + fileName);
  }
  // Also runs, with false, when the destination could not be used.
  if (callback) callback(fileName, ok);
  return {.value = ok, .message = {}};
}

}  // namespace CMN::tar
