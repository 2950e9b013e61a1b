#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/DisplayMetrics.h"
#include "platform/display/ImageFixtures.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

namespace support {

// The full path of `name` below `root`, its folders made.
inline std::string preparePath(const std::string& root, const std::string& name) {
  std::string full = platform::files::join(root, name);
  platform::files::makeFolders(full.substr(0, full.rfind('/')));
  return full;
}

inline void writeFileBelow(const std::string& root, const std::string& name,
                           const std::vector<std::uint8_t>& bytes) {
  platform::files::writeBytes(preparePath(root, name), bytes);
}

// A runtime on the virtual clock whose resource folder is a fresh folder that the test fills.
struct ResourceFolder {
  TestRuntime rt;
  std::string root = platform::files::join(rt.dataFolder(), "resources");

  ResourceFolder() {
    platform::files::makeFolders(root);
    rt.files().setRoot(platform::Directory::resource, root);
  }
  std::string path(const std::string& name) const { return platform::files::join(root, name); }
  void writePng(const std::string& name, int w = 4, int h = 4) const {
    writeFile(name, platform::testing::pngBytes(w, h));
  }
  void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    writeFileBelow(root, name, bytes);
  }
  void writeText(const std::string& name, const std::string& text) const {
    platform::files::writeText(preparePath(root, name), text);
  }
  // Device pixels per content unit, exactly.
  void setDisplayScale(double scale) {
    rt.display().setContentSize(100, 100);
    const int side = static_cast<int>(std::lround(scale * 100));
    rt.display().setScreenSize(side, side);
  }
};

}  // namespace support
