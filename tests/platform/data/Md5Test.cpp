/*
 * Compares the digests of files on disk with known MD5 values, and checks that a path without a
 * readable file gives nullopt.
 */
#include "platform/data/Md5.h"

#include <gtest/gtest.h>

#include "platform/core/DeviceRuntime.h"
#include "platform/system/FileSystem.h"

using namespace platform;

namespace {

TEST(Md5, DigestOfAFileIsLowerCaseHex) {
  DeviceRuntime rt;
  struct Case {
    std::string content;
    const char* digest;
  };
  // An empty file still has a digest. The million letters span many of MD5's 64-byte blocks. Each
  // round overwrites the same file.
  for (const Case& c :
       {Case{"abc", "900150983cd24fb0d6963f7d28e17f72"}, Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
        Case{std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"}}) {
    const std::string path = *rt.files().pathForFile("digest.bin", Directory::temporary);
    ASSERT_TRUE(files::writeText(path, c.content));
    EXPECT_EQ(md5OfFile(path), c.digest);
  }
}

TEST(Md5, MissingFileOrFolderHasNoDigest) {
  DeviceRuntime rt;
  EXPECT_EQ(md5OfFile(files::join(rt.dataFolder(), "absent.zip")), std::nullopt);
  EXPECT_EQ(md5OfFile(rt.dataFolder()), std::nullopt);
}

}  // namespace
