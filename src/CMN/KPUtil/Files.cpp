#include "CMN/KPUtil/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/SystemServices.h"

namespace CMN::KPUtil {
namespace {

// Names already taken, each tried once, before a save gives up on finding a temporary name.
constexpr int kTemporaryNameTries = 100;

FileWriter& realWriter() {
  static FileWriter real;
  return real;
}

FileWriter*& currentWriter() {
  static FileWriter* writer = &realWriter();
  return writer;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string systemError() {
  return errno != 0 ? std::strerror(errno) : "write failed";
}

bool isResourceFolder(const FileDir& dir) {
  const auto* folder = std::get_if<platform::Directory>(&dir);
  return folder && *folder == platform::Directory::resource;
}

// Each save's own name, so that saves of other processes and whatever a crash or another program
// left at an older name are never opened. Every temporary name starts with the file's name and ".tmp".
std::string temporaryFor(const std::string& path) {
  static std::atomic<unsigned> next{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(next++);
}

// What saves that died left beside the file, and a temporary file or empty folder of the one shared
// name of older builds. Only a holder of the file's lock may sweep, since no one else is saving then.
void removeStaleTemporaries(const std::string& path) {
  const std::string folder = folderOf(path), prefix = nameOf(path) + ".tmp";
  for (const auto& name : platform::files::list(folder)) {
    if (name != prefix && !name.starts_with(prefix + ".")) continue;
    const std::string stale = platform::files::join(folder, name);
    if (::unlink(stale.c_str()) != 0 && errno == EISDIR) ::rmdir(stale.c_str());
  }
}

}  // namespace

std::optional<std::string> pathForFile(const std::string& fileName, const FileDir& dir) {
  if (const auto* folder = std::get_if<std::string>(&dir)) return platform::files::join(*folder, fileName);
  return platform::Runtime::current().files().pathForFile(fileName, std::get<platform::Directory>(dir));
}

bool doesFileExist(const std::string& fullPath) {
  if (fullPath.empty()) return false;
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int fd = ::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool isFile = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  ::close(fd);
  return isFile;
}

std::optional<std::string> readFileText(const std::string& fileName, const FileDir& dir) {
  return readFile(fileName, dir, {}).text;
}

platform::files::FileRead readFile(const std::string& fileName, const FileDir& dir,
                                   const platform::files::ReadLimits& limits) {
  const auto path = pathForFile(fileName, dir);
  if (!path) return {};
  return platform::files::readRegular(*path, limits);
}

SaveLock::SaveLock(const std::string& fileName, const FileDir& dir, const std::string& caller,
                   std::chrono::milliseconds wait) {
  if (isResourceFolder(dir)) return;
  const auto path = pathForFile(fileName + ".lock", dir);
  if (!path) return;
  lock_.emplace(*path, wait);
  if (lock_->timedOut()) {
    logError(caller + " can't lock " + fileName + ": " + lock_->problem() + "; saving without the lock");
  } else if (!lock_->held()) {
    logDebug(caller + " can't lock " + fileName + ": " + lock_->problem());
  }
}

bool FileWriter::writeAndSync(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = done == text.size() && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

bool FileWriter::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileWriter::syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

void FileWriter::remove(const std::string& path) {
  ::unlink(path.c_str());
}

FileWriter* setFileWriter(FileWriter* writer) {
  FileWriter* previous = currentWriter();
  currentWriter() = writer ? writer : &realWriter();
  return previous;
}

std::optional<std::string> writeFileSafely(const std::string& path, const std::string& text) {
  FileWriter& writer = *currentWriter();
  std::string temporary;
  for (int tries = 1;; ++tries) {
    temporary = temporaryFor(path);
    errno = 0;
    if (writer.writeAndSync(temporary, text)) break;
    // A name already there belongs to someone else: it is neither written nor removed.
    const bool taken = errno == EEXIST;
    if (taken && tries < kTemporaryNameTries) continue;
    const std::string reason = systemError();
    if (!taken) writer.remove(temporary);
    return reason;
  }
  errno = 0;
  if (!writer.rename(temporary, path)) {
    const std::string reason = systemError();
    writer.remove(temporary);
    return reason;
  }
  // The new file is in place; a folder that cannot be flushed only risks it in a power cut.
  writer.syncFolder(folderOf(path));
  return std::nullopt;
}

bool saveFileText(const std::string& text, const std::string& fileName, const FileDir& dir, bool allowBackup,
                  const std::string& caller, const SaveLock& lock) {
  // The resource folder is read-only on devices, and here it is the build's generated tree.
  const auto path = isResourceFolder(dir) ? std::nullopt : pathForFile(fileName, dir);
  const auto failure = path ? writeFileSafely(*path, text) : std::optional<std::string>("read-only folder");
  if (failure) {
    logError(caller + " can't write " + fileName + ": " + *failure);
    return false;
  }
  if (lock.held()) removeStaleTemporaries(*path);
  const auto* folder = std::get_if<platform::Directory>(&dir);
  if (allowBackup || !folder || *folder != platform::Directory::documents) return true;
  const auto result = platform::services().setExcludeFromBackup(*path);
  if (!result.ok) logDebug(caller + " can't exclude " + fileName + " from backup: " + result.error);
  return true;
}

}  // namespace CMN::KPUtil
