/*
 * Builds the requests of the usage reports and keeps their local state in two table files. Profile
 * properties and events both go through send(), which adds the caller's properties to the fixed
 * fields and passes the answer to a listener. One file holds the profile ID, created on first
 * need, and the flag that the initial profile was accepted; the other holds the variant drawn for
 * each split test. The tables are loaded again when needed instead of being held in memory, so a
 * change must be saved at once to count.
 */
#include "CMN/MetricUtil.h"

#include <cmath>

#include "CMN/AssetManager.h"
#include "CMN/BuildSettings.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/TableFile.h"
#include "CMN/OutsideRequest.h"
#include "CMN/UrlQuery.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/json/Json.h"
#include "platform/system/DeviceInfo.h"

namespace CMN::MetricUtil {
namespace {

using platform::network::NetworkEvent;

bool isOn() {
  return isSet(globals().kLogMetric);
}

const platform::DeviceInfo& device() {
  return platform::Runtime::current().device();
}

bool inSimulator() {
  return device().environment == "simulator";
}

KPUtil::Table metricState() {
  return KPUtil::loadTableFromFile(kMetricFile).value_or(KPUtil::Table{});
}

// Fixed on first use, and kept for as long as the documents folder lives.
std::string profileID() {
  KPUtil::Table metric = metricState();
  // The stored ID wins over the device's current one, so a later change of deviceID does not start
  // a second profile.
  if (const auto it = metric.find("ProfileID"); it != metric.end()) return KPUtil::valueText(it->second);
  std::string id = (inSimulator() ? "simulator-" : "") + device().deviceID;
  metric["ProfileID"] = id;
  KPUtil::saveTableIntoFile(metric, kMetricFile);
  return id;
}

void logAnswer(const NetworkEvent& event) {
  if (event.isError)
    KPUtil::logDebug("Log Metric: Network Error");
  else if (!isSuccess(event))
    KPUtil::logDebug("Log Metric: Server Error " + std::to_string(event.status));
  else
    KPUtil::logDebug("Log Metric: Success");
}

void send(const std::string& path, QueryFields fields, const Properties& properties,
          platform::network::Listener listener) {
  // Properties follow the fixed fields, in name order because Properties is a std::map. One named
  // like a fixed field, such as "_p", is appended beside it and does not replace it.
  for (const auto& [name, value] : properties) fields.emplace_back(name, value);
  sendRequest({.service = "kissMetricsTracking",
               .base = buildSetting("/servers/kissMetricsTracking").value_or(""),
               .path = path,
               .query = queryString(fields),
               .params = {.headers = {{"Cache-Control", "no-cache"}}}},
              listener ? std::move(listener) : logAnswer);
}

std::string text(const std::optional<std::string>& value) {
  return value.value_or(std::string(KPUtil::kNoneText));
}

std::string number(double value) {
  return platform::json::numberToText(value);
}

std::string number(const std::optional<double>& value) {
  return value ? number(*value) : std::string(KPUtil::kNoneText);
}

Properties initialProfile() {
  const platform::DeviceInfo& info = device();
  const platform::DisplayMetrics& display = platform::Runtime::current().display();
  const GlobalConfig& config = globals();
  const std::string platformSuffix = display.imageSuffix();
  const auto target = AssetManager::getTargetImageSuffix();
  const bool bothSizes = info.androidDisplayWidthInInches && info.androidDisplayHeightInInches;
  // Both sides are needed: 3 by 4 inches give 5. With either missing, the screen size is sent as
  // 0, not as the none text that the single sides use.
  const double diagonal =
      bothSizes ? std::hypot(*info.androidDisplayWidthInInches, *info.androidDisplayHeightInInches) : 0;
  // In userType the || binds tighter than the ?:, so the simulator or debug logging alone makes a
  // "test" user. In imageDowngraded an absent target compares as an empty suffix: it gives "false"
  // when the platform suffix is empty too, and "true" otherwise.
  return {
      {"userType", inSimulator() || isSet(config.kIsLoggingDebug) ? "test" : "customer"},
      {"appID", config.kAppID ? toText(*config.kAppID) : std::string(KPUtil::kNoneText)},
      {"initialVersion", number(config.kAppVersion)},
      {"store", text(config.kAppMarket)},
      {"platform", info.platformName},
      {"model", info.model},
      {"maxTextureSize", std::to_string(info.maxTextureSize)},
      {"gpuSupportsHighPrecisionFragmentShaders",
       info.gpuSupportsHighPrecisionFragmentShaders ? "true" : "false"},
      {"actualContentWidth", number(display.actualContentWidth())},
      {"actualContentHeight", number(display.actualContentHeight())},
      {"scaleFactorLandscape", number(display.pixelHeight() / display.actualContentWidth())},
      {"imageSuffix", platformSuffix.empty() ? std::string(KPUtil::kNoneText) : platformSuffix},
      {"imageDowngraded", target.value_or("") != platformSuffix ? "true" : "false"},
      {"androidDisplayDensityName", text(info.androidDisplayDensityName)},
      {"androidDisplayWidthInInches", number(info.androidDisplayWidthInInches)},
      {"androidDisplayHeightInInches", number(info.androidDisplayHeightInInches)},
      {"androidScreenSize", number(diagonal)},
      {"country", info.localeCountry},
      {"language", info.localeLanguage},
      {"localeIdentifier", info.localeIdentifier},
      {"locale", info.uiLanguage},
  };
}

// Only an answer of the service counts: after a failure or a server error the next launch tries again.
void profileAnswered(const NetworkEvent& event) {
  if (isSuccess(event)) {
    // Loaded afresh, not carried over from the time of sending: profileID() may have stored the ID
    // since then, and saving an older table would lose it.
    KPUtil::Table metric = metricState();
    metric["HasInitializedProfile"] = true;
    KPUtil::saveTableIntoFile(metric, kMetricFile);
  }
  // Being passed as the listener, this function takes the place of logAnswer and has to call it
  // itself.
  logAnswer(event);
}

}  // namespace

void initializeProfile() {
  KPUtil::logDebug("metricUtil.initializeProfile()");
  // The flag is set by the answer, not by the sending, so a second call before the answer arrives
  // sends the profile again.
  if (!isOn() || KPUtil::tableFlag(metricState(), "HasInitializedProfile").value_or(false)) return;
  logProfileProperties(initialProfile(), profileAnswered);
}

void logProfileProperties(const Properties& properties, platform::network::Listener listener) {
  if (!isOn()) return;
  send("/s", {{"_k", globals().kKISSMetricsAPIKey.value_or("")}, {"_p", profileID()}}, properties,
       std::move(listener));
}

void logEvent(const std::string& eventName, const Properties& properties) {
  if (!isOn() || eventName.empty()) return;
  // The same ID as in the profile requests, which ties the event to that profile. If this is the
  // first report, it is created and stored here.
  const std::string id = profileID();
  KPUtil::logDebug("metricUtil.logEvent : " + eventName);
  send("/e", {{"_k", globals().kKISSMetricsAPIKey.value_or("")}, {"_p", id}, {"_n", eventName}}, properties,
       {});
}

std::optional<std::string> runSplitTest(const std::string& testName,
                                        const std::vector<std::string>& choices) {
  // Tested before isOn(), so a wrong call is logged even while reporting is off.
  if (testName.empty()) {
    KPUtil::logError("metricUtil.runSplitTest(): invalid test name " + testName);
    return std::nullopt;
  }
  if (!isOn()) return std::nullopt;
  KPUtil::Table tests = KPUtil::loadTableFromFile(kSplitTestFile).value_or(KPUtil::Table{});
  std::string variant;
  // A stored variant is returned as it is, even when choices is empty or no longer contains it.
  if (const auto it = tests.find(testName); it != tests.end()) {
    variant = KPUtil::valueText(it->second);
  } else if (choices.empty()) {
    KPUtil::logDebug("metricUtil.runSplitTest() number of choices need to be greater than 0");
    return std::nullopt;
  } else {
    // Three choices give an index from 0 to 2. The empty list has to be handled before this, as
    // the upper bound would be -1.
    variant = choices[platform::randomInt(0, static_cast<int>(choices.size()) - 1)];
    tests[testName] = variant;
    KPUtil::saveTableIntoFile(tests, kSplitTestFile);
    // Reported on the first draw only; later calls find the stored variant and send nothing.
    logProfileProperties({{testName, variant}});
  }
  KPUtil::logDebug("metricUtil.runSplitTest " + testName + " with " + variant);
  return variant;
}

}  // namespace CMN::MetricUtil
