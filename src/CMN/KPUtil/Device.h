#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/DeviceInfo.h"

namespace CMN::KPUtil {

// "iOS" or "Android", worked out on the first call and kept.
std::string detectOSType();
// "Simulator", "iOS", "Kindle Fire", "NOOK" or "Android", worked out on every call.
std::string detectDeviceType();
// "emulated", "sdcard0", "internalSD" or "noSD" for a storage path.
std::string sdCardStatus(const std::optional<std::string>& path);
// Every market but "NOOK".
void vibrateDevice();

// Whether the platform name is "iPhone OS" or the model one of `iOSModels`.
bool isIOSDevice(const platform::DeviceInfo& device, std::initializer_list<std::string_view> iOSModels);

}  // namespace CMN::KPUtil
