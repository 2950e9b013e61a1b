/*
 * Chooses the picture suffix once and then keeps to it. The answer is looked for first in memory,
 * held per runtime, then in the status file, and is derived from the screen and the device model
 * when neither has it. A derived answer is written to the file, so that later runs repeat it even
 * if the screen then reports something else.
 */
#include "CMN/TargetImageSuffix.h"

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/TableFile.h"
#include "CMN/LowEndDevices.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/services/RuntimeLocal.h"
#include "platform/system/DeviceInfo.h"

namespace CMN {
namespace {

constexpr const char* kStatusFile = "cmn_asset_manager.txt";
constexpr const char* kSuffixKey = "_TargetImageSuffix_";
// Stored in place of none, so that a decided base resolution differs from a missing entry.
constexpr const char* kBaseSuffix = "@1x";

struct Remembered {
  // Tells a remembered none from an answer not yet worked out.
  bool known = false;
  std::optional<std::string> suffix;
};
// One run of the app is one process.
Remembered& remembered() {
  static platform::RuntimeLocal<Remembered> local(
      [](platform::Runtime&) { return std::make_unique<Remembered>(); });
  return local.get();
}

std::optional<std::string> fromStored(const std::string& text) {
  if (text == kBaseSuffix) return std::nullopt;
  return text;
}

std::optional<std::string> lowerOneStep(const std::optional<std::string>& suffix) {
  // "@4x" becomes "@2x"; "@2x" and none both become none.
  if (suffix == "@4x") return "@2x";
  return std::nullopt;
}

std::optional<std::string> workOut() {
  auto table = KPUtil::loadTableFromFile(kStatusFile).value_or(KPUtil::Table{});
  if (const auto stored = table.find(kSuffixKey); stored != table.end()) {
    return fromStored(KPUtil::valueText(stored->second));
  }
  auto& rt = platform::Runtime::current();
  const std::string screen = rt.display().imageSuffix();
  std::optional<std::string> suffix;
  if (!screen.empty()) suffix = screen;
  if (isLowEndDevice(rt.device().model)) {
    suffix = lowerOneStep(suffix);
    KPUtil::logDebug("CMN_AssetManager.getTargetImageSuffix() is degrading image to imageSuffix: " +
                     suffix.value_or(std::string(KPUtil::kNoneText)));
  }
  // The loaded table is written back whole, so entries read from the file under other keys are
  // kept.
  table[kSuffixKey] = suffix.value_or(kBaseSuffix);
  KPUtil::saveTableIntoFile(table, kStatusFile);
  return suffix;
}

}  // namespace

std::optional<std::string> getTargetImageSuffix() {
  Remembered& r = remembered();
  if (!r.known) {
    r.suffix = workOut();
    r.known = true;
  }
  return r.suffix;
}

}  // namespace CMN
