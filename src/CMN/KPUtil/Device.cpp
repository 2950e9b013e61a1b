#include "CMN/KPUtil/Device.h"

#include <algorithm>

#include "CMN/GlobalConfig.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/services/SystemServices.h"

namespace CMN::KPUtil {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// One answer per run of the app; a runtime is one run. Whatever is not iOS takes the Android path of
// the kit, and so does the desktop (Linux reports its own name and version, not Android's).
platform::RuntimeLocal<std::string>& keptOSType() {
  static platform::RuntimeLocal<std::string> kept([](platform::Runtime& runtime) {
    const bool iOS = isIOSDevice(
        runtime.device(), {"iPhone", "iPad", "iPhone Simulator", "iPod touch", "iPad Simulator", "iPhone4"});
    return std::make_unique<std::string>(iOS ? "iOS" : "Android");
  });
  return kept;
}

}  // namespace

bool isIOSDevice(const platform::DeviceInfo& device, std::initializer_list<std::string_view> iOSModels) {
  return device.platformName == "iPhone OS" ||
         std::find(iOSModels.begin(), iOSModels.end(), device.model) != iOSModels.end();
}

std::string detectOSType() {
  return keptOSType().get();
}

std::string detectDeviceType() {
  const platform::DeviceInfo& device = platform::Runtime::current().device();
  const std::string& model = device.model;
  if (device.environment == "simulator") return "Simulator";
  if (startsWith(model, "iP")) return "iOS";
  if (model == "Kindle Fire" || model == "WFJWI" || startsWith(model, "KF")) return "Kindle Fire";
  if (startsWith(model, "Nook") || startsWith(model, "BNRV")) return "NOOK";
  return "Android";
}

std::string sdCardStatus(const std::optional<std::string>& path) {
  if (!path) return "noSD";
  if (contains(*path, "emulated")) return "emulated";
  if (contains(*path, "sdcard0")) return "sdcard0";
  if (contains(*path, "/sdcard/")) return "internalSD";
  return "noSD";
}

void vibrateDevice() {
  if (globals().kAppMarket != "NOOK") platform::services().vibrate();
}

}  // namespace CMN::KPUtil
