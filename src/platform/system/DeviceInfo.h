#pragma once
#include <optional>
#include <string>

namespace platform {

// What the device says about itself; the headless backend lets tests set every field.
struct DeviceInfo {
  std::string platformName = "Android";
  std::string platformVersion = "4.4.2";
  std::string model = "Desktop";
  std::string environment = "device";  // "device" or "simulator"
  std::string architecture = "x86_64";
  std::string deviceID = "0000000000000000";
  std::string uiLanguage = "en";
  std::string localeCountry = "US";
  std::string localeIdentifier = "en_US";
  std::string localeLanguage = "en";
  std::string preferredLanguage = "en";  // first of the device's preferred languages, as "en" or "en-GB"
  int maxTextureSize = 4096;
  bool gpuSupportsHighPrecisionFragmentShaders = true;
  // Known on Android only.
  std::optional<std::string> androidDisplayDensityName;
  std::optional<double> androidDisplayWidthInInches;
  std::optional<double> androidDisplayHeightInInches;
};

}  // namespace platform
