/*
 * Writes sample os-release texts to a temporary file, has platform::describeHost read it, and
 * compares the platform name and version it fills in with the expected ones. The architecture, and
 * the version where a case gives nullptr, are compared with what uname reports on the machine
 * running the test.
 */
#include "platform/system/HostDevice.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

struct OsReleaseCase {
  const char* name;
  const char* file;
  const char* platformName;
  const char* platformVersion;  // nullptr: the kernel's release
};

void PrintTo(const OsReleaseCase& c, std::ostream* out) {
  *out << c.name;
}

class HostDeviceTest : public testing::TestWithParam<OsReleaseCase> {};

TEST_P(HostDeviceTest, NamesTheOperatingSystemAndItsVersion) {
  const auto path = std::filesystem::temp_directory_path() / ("os-release-" + std::string(GetParam().name));
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // describeHost reads it.
  std::ofstream(path) << GetParam().file;
  platform::DeviceInfo device;
  platform::describeHost(device, path.string());
  std::filesystem::remove(path);
  utsname host{};
  ASSERT_EQ(uname(&host), 0);
  EXPECT_EQ(device.platformName, GetParam().platformName);
  EXPECT_EQ(device.platformVersion, GetParam().platformVersion ? GetParam().platformVersion : host.release);
  EXPECT_EQ(device.architecture, host.machine);
}

// The case with empty text still creates a file, one of zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, HostDeviceTest,
    testing::Values(
        OsReleaseCase{"Debian",
                      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                      "VERSION_ID=\"12\"\nID=debian\n",
                      "Debian GNU/Linux", "12"},
        OsReleaseCase{"Unquoted", "NAME=Fedora\nVERSION_ID=40\n", "Fedora", "40"},
        OsReleaseCase{"RollingRelease", "NAME=\"Arch Linux\"\nID=arch\n", "Arch Linux", nullptr},
        OsReleaseCase{"Missing", "", "Linux", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
