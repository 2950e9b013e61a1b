#include "CMN/KPUtil/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/SystemServices.h"

namespace CMN::KPUtil {
namespace {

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

std::string systemError() {
  return errno != 0 ? std::strerror(errno) : "write failed";
}

}  // namespace

std::optional<std::string> pathForFile(const std::string& fileName, const FileDir& dir) {
  if (const auto* folder = std::get_if<std::string>(&dir)) return platform::files::join(*folder, fileName);
  return platform::Runtime::current().files().pathForFile(fileName, std::get<platform::Directory>(dir));
}

bool doesFileExist(const std::string& fullPath) {
  if (fullPath.empty() || platform::files::isFolder(fullPath)) return false;
  std::ifstream in(fullPath, std::ios::binary);
  return in.is_open();
}

std::optional<std::string> readFileText(const std::string& fileName, const FileDir& dir) {
  const auto path = pathForFile(fileName, dir);
  if (!path || !doesFileExist(*path)) return std::nullopt;
  return platform::files::readText(*path);
}

bool FileWriter::writeAndSync(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
  const std::string temporary = path + ".tmp";
  errno = 0;
  if (!writer.writeAndSync(temporary, text)) {
    const std::string reason = systemError();
    writer.remove(temporary);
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

void saveFileText(const std::string& text, const std::string& fileName, const FileDir& dir, bool allowBackup,
                  const std::string& caller) {
  const auto* folder = std::get_if<platform::Directory>(&dir);
  // The resource folder is read-only on devices, and here it is the build's generated tree.
  const bool readOnly = folder && *folder == platform::Directory::resource;
  const auto path = readOnly ? std::nullopt : pathForFile(fileName, dir);
  const auto failure = path ? writeFileSafely(*path, text) : std::optional<std::string>("read-only folder");
  if (failure) {
    logError(caller + " can't write " + fileName + ": " + *failure);
    return;
  }
  if (allowBackup || !folder || *folder != platform::Directory::documents) return;
  const auto result = platform::services().setExcludeFromBackup(*path);
  if (!result.ok) logDebug(caller + " can't exclude " + fileName + " from backup: " + result.error);
}

}  // namespace CMN::KPUtil
