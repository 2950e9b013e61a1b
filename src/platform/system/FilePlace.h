#pragma once
#include <string>

#include "platform/system/FileSystem.h"

namespace platform {

// Where a set of files lies: a folder below one of the app's folders, so that files named as in the
// resource tree can be read from elsewhere, such as a downloaded pack. The default is the resource
// tree itself.
struct FilePlace {
  Directory dir = Directory::resource;
  std::string folder;  // relative to dir; empty for dir itself

  // The name to give FileSystem::pathForFile with `dir`; no file stays no file.
  std::string name(const std::string& file) const {
    return folder.empty() || file.empty() ? file : files::join(folder, file);
  }
  bool operator==(const FilePlace&) const = default;
};

}  // namespace platform
