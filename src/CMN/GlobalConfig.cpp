#include "CMN/GlobalConfig.h"

#include "platform/data/Json.h"
#include "platform/native/Native.h"

namespace CMN {

std::string toText(const NumberOrText& value) {
  if (const auto* number = std::get_if<double>(&value)) return platform::json::numberToText(*number);
  return std::get<std::string>(value);
}

// Looks the native interface up on every call, so the client outlives any one runtime.
AnalyticsClient platformAnalyticsClient() {
  return {.init = [](const std::string& key) { platform::native().startAnalytics(key); },
          .logEvent = [](const std::string& name) { platform::native().logAnalyticsEvent(name); }};
}

GlobalConfig& globals() {
  static GlobalConfig config;
  return config;
}

}  // namespace CMN
