#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "CMN/GlobalConfig.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/FileSystem.h"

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

  platform::HeadlessRuntime rt;
  std::string resources = platform::files::join(rt.dataFolder(), "resources");
  platform::LogCapture log;
};

}  // namespace cmn::testing
