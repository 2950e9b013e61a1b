#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/DeviceRuntime.h"
#include "platform/system/FileSystem.h"

// For targets whose code reads its input from a file: one scratch folder for the whole run, in
// memory where the system has such a place, removed when the run ends.
namespace fuzz {

class ScratchFolder {
 public:
  ScratchFolder() {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "morglet-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& scratch() {
  static const ScratchFolder folder;
  return folder.path();
}

// A fresh runtime on the virtual clock for each input, so nothing one input left cached reaches the next; its
// resource folder holds the files the input is written into.
class InputRuntime {
 public:
  InputRuntime() {
    std::error_code ignored;
    std::filesystem::remove_all(resources_, ignored);
    platform::files::makeFolders(resources_);
    rt.files().setRoot(platform::Directory::resource, resources_);
  }

  void writeResource(const std::string& name, std::string_view text) const {
    const std::string path = platform::files::join(resources_, name);
    platform::files::makeFolders(path.substr(0, path.rfind('/')));
    platform::files::writeText(path, std::string(text));
  }

  platform::DeviceRuntime rt{scratch()};

 private:
  std::string resources_ = platform::files::join(scratch(), "resources");
};

}  // namespace fuzz
