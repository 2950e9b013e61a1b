#pragma once
#include <string>

#include "platform/system/DeviceInfo.h"

namespace platform {

// Fills in what this computer says about itself: the operating system's name and version from
// os-release ("Debian GNU/Linux", "12"), or from uname when that file says nothing, and the machine's
// architecture. Every other field keeps its value. Tests pass a file of their own.
void describeHost(DeviceInfo& device, const std::string& osReleasePath = "/etc/os-release");

}  // namespace platform
