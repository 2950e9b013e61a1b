#include "platform/system/HostDevice.h"

#include <sys/utsname.h>

#include <fstream>
#include <map>

namespace platform {

namespace {

// KEY=value lines, the value possibly in double quotes.
std::map<std::string, std::string> readOsRelease(const std::string& path) {
  std::map<std::string, std::string> fields;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos || line[0] == '#') continue;
    std::string value = line.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    fields[line.substr(0, equals)] = value;
  }
  return fields;
}

}  // namespace

void describeHost(DeviceInfo& device, const std::string& osReleasePath) {
  utsname host{};
  const bool named = uname(&host) == 0;
  auto fields = readOsRelease(osReleasePath);
  device.platformName = !fields["NAME"].empty() ? fields["NAME"] : named ? host.sysname : "Linux";
  // A rolling release has no VERSION_ID; the kernel's release still starts with a number.
  device.platformVersion = !fields["VERSION_ID"].empty() ? fields["VERSION_ID"] : named ? host.release : "0";
  if (named) device.architecture = host.machine;
}

}  // namespace platform
