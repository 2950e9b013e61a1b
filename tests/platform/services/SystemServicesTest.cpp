/*
 * Checks the calls of services() against a device runtime with the headless system behind it, then
 * checks that RuntimeLocal keeps one object per runtime. The service tests create their
 * DeviceRuntime first, since services() works for the runtime that is current.
 */
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <string>
#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/services/HeadlessSystemBackend.h"
#include "platform/services/SystemServices.h"
#include "platform/system/FileSystem.h"

using namespace platform;

namespace {

TEST(SystemServices, OnlyAddressesWithASchemeReachTheDevice) {
  DeviceRuntime rt;
  struct Case {
    const char* url;
    bool opens;
  };
  // A scheme alone is not enough ("https:" has nothing after it), and it may not start with a
  // digit.
  for (const Case c :
       {Case{"https://example.com/rate", true}, Case{"itms-apps://itunes.apple.com/app/id1", true},
        Case{"mailto:info@example.com", true}, Case{"", false}, Case{"example.com", false},
        Case{"https:", false}, Case{"1http://x", false}}) {
    // A fresh capture for each case, so a refusal must log exactly one line and a success none.
    LogCapture log;
    EXPECT_EQ(services().openURL(c.url), c.opens) << c.url;
    EXPECT_EQ(log.lines().size(), c.opens ? 0u : 1u) << c.url;
  }
  EXPECT_EQ(headlessSystem()->openedURLs().size(), 3u);
}

TEST(SystemServices, BackupMarkIsOkForAnExistingFileAndAnErrorOtherwise) {
  DeviceRuntime rt;
  const auto path = *rt.files().pathForFile("app_states.txt", Directory::documents);
  files::writeText(path, "useCount=1");
  const auto marked = services().setExcludeFromBackup(path);
  EXPECT_TRUE(marked.ok);
  EXPECT_TRUE(marked.error.empty());
  char value[4] = {};
  // Some file systems refuse user attributes, so the value is checked only if it can be read. The
  // zeroed buffer ends the string, as getxattr adds no terminator.
  if (getxattr(path.c_str(), "user.morglet.exclude_from_backup", value, sizeof value) >= 0) {
    EXPECT_STREQ(value, "1");
  }

  const auto missing = services().setExcludeFromBackup(path + ".gone");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("app_states.txt.gone"), std::string::npos);
}

TEST(SystemServices, ExitAsksTheRuntimeToEnd) {
  DeviceRuntime rt;
  services().exitApp();
  EXPECT_TRUE(rt.exitRequested());
}

TEST(SystemServices, MemoryFiguresComeFromTheProcessAndTheRenderer) {
  DeviceRuntime rt;
  EXPECT_GT(services().memoryInUseKB(), 0);
  EXPECT_EQ(services().textureMemoryUsed(), 0u);
  services().reportTextureMemory(4 << 20);
  EXPECT_EQ(services().textureMemoryUsed(), 4u << 20);
}

TEST(RuntimeLocal, EachRuntimeGetsItsOwnObjectEvenAtAReusedAddress) {
  RuntimeLocal<std::vector<int>> local([](Runtime&) { return std::make_unique<std::vector<int>>(); });
  // Each pass destroys its runtime, and the next may well get the same stack address. An object
  // kept by address alone would come back still holding the last run's number.
  for (int run = 0; run < 3; ++run) {
    DeviceRuntime rt;
    EXPECT_TRUE(local.get().empty()) << run;
    local.get().push_back(run);
    {
      // While it lives, inner is the current runtime; when it goes, rt is current again with its
      // own vector intact.
      DeviceRuntime inner;
      EXPECT_TRUE(local.get().empty()) << run;
    }
    EXPECT_EQ(local.get(), std::vector<int>{run});
  }
}

}  // namespace
