#pragma once
#include <memory>
#include <string>

namespace platform {

// An image mask: white shows, black hides. Outside the mask image nothing shows, which is why
// mask images carry a black border.
struct Mask {
  std::string path;  // resolved file
  double width = 0;  // content units
  double height = 0;
};

}  // namespace platform
