#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Directory { resource, documents, caches, temporary };
std::string_view directoryName(Directory dir);

// The app's four folders. The resource folder is read-only; the others are made on first use.
class FileSystem {
 public:
  void setRoot(Directory dir, std::string path);
  const std::string& root(Directory dir) const;

  // The full path of a file in a folder; none for a resource that does not exist.
  std::optional<std::string> pathForFile(const std::string& name, Directory dir = Directory::resource) const;

 private:
  std::string roots_[4];
};

// Plain file operations on full paths. Failures give false or none, never an exception.
namespace files {
bool exists(const std::string& path);  // files and folders
bool isFolder(const std::string& path);
std::optional<std::string> readText(const std::string& path);
std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path);
// The first `most` bytes, or all of a shorter file.
std::optional<std::vector<std::uint8_t>> readHead(const std::string& path, std::size_t most);
bool writeText(const std::string& path, const std::string& text);
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool remove(const std::string& path);
// Replaces `to` in one step when both lie on one file system.
bool renameOver(const std::string& from, const std::string& to);
// Names of the entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> list(const std::string& folder);
bool makeFolders(const std::string& path);
std::string join(const std::string& folder, const std::string& name);

// What tells one version of a file from the next without reading it.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // in the file system's own ticks
  bool operator==(const FileStamp&) const = default;
};
// None when the path is not a regular file.
std::optional<FileStamp> stampOf(const std::string& path);
}  // namespace files

}  // namespace platform
