/*
 * Walks through the shared configuration, logs what is absent and fills in the screen values, the
 * device ID and the platform flags. Nothing here stops the app: a missing required field only
 * yields an error line. The screen values are filled before the fields that follow them are
 * checked.
 */
#include "CMN/KPUtil/Validate.h"

#include <optional>
#include <string>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Device.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Screen.h"
#include "platform/core/Runtime.h"

namespace CMN::KPUtil {
namespace {

// A flag that is false counts as absent.
bool present(const std::optional<bool>& flag) {
  return isSet(flag);
}
template <class T>
bool present(const std::optional<T>& field) {
  return field.has_value();
}

template <class T>
void required(const std::optional<T>& field, const char* name) {
  // For an optional<bool> the plain overload of present is chosen over the template, so a required
  // flag set to false is reported just like one that was never set.
  if (!present(field)) logError(std::string("Missing REQUIRED variable: ") + name);
}

template <class T>
void optional(const std::optional<T>& field, const std::string& what) {
  if (!present(field)) logDebug("Missing OPTIONAL variable: " + what);
}

void fillDeviceFields(GlobalConfig& config) {
  const platform::DeviceInfo& device = platform::Runtime::current().device();
  if (!config.kDeviceID) config.kDeviceID = device.deviceID;
  // One flag that is true settles the platform and both are left alone; when both are absent or
  // false, the device decides.
  if (!present(config.kIsOniOS) && !present(config.kIsOnAndroid)) {
    const bool iOS = isIOSDevice(device, {"iPhone", "iPad", "iPhone Simulator", "iPod touch", "iPhone4"});
    config.kIsOniOS = iOS;
    // Whatever isIOSDevice does not match counts as Android, so exactly one flag is true after
    // this.
    config.kIsOnAndroid = !iOS;
  }
}

}  // namespace

void validateCMNGlobalVariables() {
  GlobalConfig& config = globals();
  required(config.kAppVersion, "kAppVersion");
  optional(config.kAppEdition, "kAppEdition");
  required(config.kAppMarket, "kAppMarket");
  required(config.kAppID, "kAppID");
  // An absent market compares unequal to "NOOK", so the extra field is not asked for then.
  if (config.kAppMarket == "NOOK") required(config.kNOOKAppEAN, "kNOOKAppEAN");
  optional(config.kSupportedLanguageCodes, "kSupportedLanguageCodes (needed for localization)");
  optional(config.kIsLoggingDebug, "kIsLoggingDebug");
  optional(config.kIsLoggingError, "kIsLoggingError");
  optional(config.kDebugMarketingMessage, "kDebugMarketingMessage");
  // One absent value out of the four is enough to run the whole screen setup.
  if (!config.W || !config.H || !config.kScreenWidth || !config.kScreenHeight) setScreenGlobals();
  required(config.kMagicRecipeWidth, "kMagicRecipeWidth");
  required(config.kMagicRecipeHeight, "kMagicRecipeHeight");
  required(config.kGameTextFont, "kGameTextFont");
  fillDeviceFields(config);
  if (present(config.kLogFlurry)) optional(config.kFlurryKey, "kFlurryKey is missing for logging to Flurry");
  if (present(config.kLogMetric)) {
    optional(config.kKISSMetricsAPIKey, "kKISSMetricsAPIKey is missing for logging to KissMetrics");
  }
}

}  // namespace CMN::KPUtil
