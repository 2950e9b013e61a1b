#pragma once
#include <memory>
#include <string>

#include "platform/system/FileSystem.h"

namespace platform {

// An image mask: white shows, black hides. Outside the mask image nothing shows, which is why
// mask images carry a black border.
struct Mask {
  std::string path;  // resolved file
  double width = 0;  // content units
  double height = 0;
};

// nullptr, with a log line, when the file does not exist or is no picture.
std::shared_ptr<Mask> newMask(const std::string& file, Directory dir = Directory::resource);

}  // namespace platform
