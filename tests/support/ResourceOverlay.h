#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/system/FileSystem.h"

namespace support {

// A resource tree that is another one but for the files a test breaks: each file is a link to the
// original, so breaking one copies nothing and leaves the original tree alone.
class ResourceOverlay {
 public:
  ResourceOverlay(const std::string& original, std::string root) : root_(std::move(root)) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(original, error)) {
      const fs::path link = fs::path(root_) / fs::relative(entry.path(), original);
      if (entry.is_directory()) {
        fs::create_directories(link, error);
      } else {
        fs::create_directories(link.parent_path(), error);
        fs::create_symlink(entry.path(), link, error);
      }
    }
  }

  const std::string& root() const { return root_; }
  void remove(const std::string& name) const { platform::files::remove(path(name)); }
  // The link gives way to a file of its own.
  void replace(const std::string& name, const std::string& text) const {
    remove(name);
    platform::files::writeText(path(name), text);
  }

 private:
  std::string path(const std::string& name) const { return platform::files::join(root_, name); }

  std::string root_;
};

}  // namespace support
