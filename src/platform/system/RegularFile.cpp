#include "platform/system/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::files {
namespace {

// Reads to the end, or until more than `maxBytes` came; false when reading failed.
bool readAll(int fd, std::string& text, std::optional<std::size_t> maxBytes) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
    if (maxBytes && text.size() > *maxBytes) return true;
  }
}

std::string tooLarge(std::size_t maxBytes) {
  return "it is larger than " + std::to_string(maxBytes) + " bytes";
}

// What the open file holds, checked before a byte is read.
FileRead readOpen(int fd, const ReadLimits& limits) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {.problem = std::strerror(errno)};
  if (!S_ISREG(info.st_mode)) return {.problem = "it is not a regular file"};
  if (limits.maxBytes && static_cast<std::size_t>(info.st_size) > *limits.maxBytes)
    return {.problem = tooLarge(*limits.maxBytes)};
  std::string text;
  if (!readAll(fd, text, limits.maxBytes)) return {.problem = std::strerror(errno)};
  // It grew while it was read.
  if (limits.maxBytes && text.size() > *limits.maxBytes) return {.problem = tooLarge(*limits.maxBytes)};
  return {.text = std::move(text)};
}

}  // namespace

FileRead readRegular(const std::string& path, const ReadLimits& limits) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer. The type is checked on the open
  // file, so that nothing can be swapped in between a check and the open.
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (limits.followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {.problem =
                errno == ELOOP && !limits.followLinks ? "it is a symbolic link" : std::strerror(errno)};
  }
  FileRead result = readOpen(fd, limits);
  ::close(fd);
  return result;
}

}  // namespace platform::files
