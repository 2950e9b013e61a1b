/*
 * Maps the app's folders to paths and wraps the standard file operations so that failures come
 * back as values. FileSystem only builds paths from its roots; the functions in files do the disk
 * work and take full paths. Most of them use the error_code overloads of std::filesystem, because
 * the plain ones throw.
 */
#include "platform/system/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace fs = std::filesystem;

std::string_view directoryName(Directory dir) {
  switch (dir) {
    case Directory::resource:
      return "ResourceDirectory";
    case Directory::documents:
      return "DocumentsDirectory";
    case Directory::caches:
      return "CachesDirectory";
    case Directory::temporary:
      return "TemporaryDirectory";
  }
  // Reached only by a value outside the enum.
  return "";
}

void FileSystem::setRoot(Directory dir, std::string path) {
  // The enum's value is the index, so Directory and the size of roots_ must change together.
  roots_[static_cast<int>(dir)] = std::move(path);
}

const std::string& FileSystem::root(Directory dir) const {
  return roots_[static_cast<int>(dir)];
}

std::optional<std::string> FileSystem::pathForFile(const std::string& name, Directory dir) const {
  const std::string& base = root(dir);
  if (dir != Directory::resource) {
    // The folder is made on request, so a caller can write to the returned path; the file itself
    // need not exist yet.
    files::makeFolders(base);
    return files::join(base, name);
  }
  std::string path = files::join(base, name);
  if (!files::exists(path)) return std::nullopt;
  return path;
}

namespace files {

bool exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

std::optional<FileStamp> stampOf(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  // The file can vanish between these calls, so each result is checked before it is used.
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto modified = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return FileStamp{size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

bool isFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<std::string> readText(const std::string& path) {
  // A folder opens as a stream on Linux, and its first read throws.
  if (isFolder(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Stream buffer iterators copy the bytes as they are, whitespace included.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) {
  auto text = readText(path);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::vector<std::uint8_t>> readHead(const std::string& path, std::size_t most) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(most);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(most));
  // Cuts the buffer to what was read: a 10-byte file with `most` 16 gives 10 bytes.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool writeText(const std::string& path, const std::string& text) {
  // Opening empties an existing file, so its old content is gone even if the write then fails.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing first lets a failure to write buffered bytes show in the returned state.
  out.flush();
  return static_cast<bool>(out);
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return writeText(path, std::string(bytes.begin(), bytes.end()));
}

bool remove(const std::string& path) {
  std::error_code ec;
  // Removes a folder with all its contents. The count is 0 when nothing was there, and a huge
  // value on error, which is why ec is tested too.
  return fs::remove_all(path, ec) > 0 && !ec;
}

bool renameOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::vector<std::string> list(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Steps with increment(ec) because ++ may throw. An error ends the loop and keeps the names
  // found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool makeFolders(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // folder being there.
  return !ec && isFolder(path);
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (name.empty()) return folder;
  // Adds a slash only where the folder lacks one: "a" and "a/" both join with "b" to "a/b".
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace files
}  // namespace platform
