#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "CMN/GlobalConfig.h"
#include "platform/core/Log.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

namespace cmn::testing {

// A fresh folder, removed with everything in it when the test ends.
class TempFolder {
 public:
  explicit TempFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / "morglet-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() { platform::files::remove(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return platform::files::join(path_, name); }

 private:
  std::string path_;
};

// What a change of the thing at `path` would alter (its type, inode, size and time), found without
// opening it: a FIFO or a file nobody may read can be compared too.
inline auto fileIdentity(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return std::make_tuple(st.st_mode, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

// A folder in memory where there is one: tests that save many times, or kill a process while it
// saves, try the process and not the disk, whose flushes take milliseconds each.
inline std::filesystem::path memoryFolder() {
  return platform::files::isFolder("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
}

// Each test is one run of the app: a headless runtime with folders of its own, a resource folder the
// test fills, an empty global configuration with debug and error lines switched on, and the log
// captured.
class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    CMN::globals() = {};
    CMN::globals().kIsLoggingDebug = true;
    CMN::globals().kIsLoggingError = true;
    platform::files::makeFolders(resources);
    rt.files().setRoot(platform::Directory::resource, resources);
  }
  ~KitTest() override { CMN::globals() = {}; }

  void writeResource(const std::string& name, const std::string& text) const {
    platform::files::writeText(platform::files::join(resources, name), text);
  }
  std::string documentsPath(const std::string& name) {
    return *rt.files().pathForFile(name, platform::Directory::documents);
  }
  std::string documentsText(const std::string& name) {
    return platform::files::readText(documentsPath(name)).value_or("<no file>");
  }

  support::TestRuntime rt;
  std::string resources = platform::files::join(rt.dataFolder(), "resources");
  platform::LogCapture log;
};

}  // namespace cmn::testing
