#pragma once
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace CMN {

// The store identity of the app: its Apple store number, or its Android package name.
using NumberOrText = std::variant<double, std::string>;
std::string toText(const NumberOrText& value);

// The fonts and font scales of one language; an absent scale counts as 1.
struct LanguageFonts {
  std::optional<std::string> gameTextFont;
  std::optional<double> gameTextFontScale;
  std::optional<std::string> marketingTextFont;
  std::optional<double> marketingTextFontScale;
};

// The Flurry client: started once with the market's key, then told event names.
struct AnalyticsClient {
  std::function<void(const std::string& key)> init;
  std::function<void(const std::string& eventName)> logEvent;
};

// The process-wide configuration. Start-up fills it in the order of its steps; everything else
// only reads it. An absent field is std::nullopt; a flag that is absent counts as false.
struct GlobalConfig {
  std::optional<double> kAppVersion;
  std::optional<std::string> kAppEdition;
  std::optional<std::string> kAppMarket;  // "Apple", "Google", "Amazon", "NOOK" or "Samsung"
  std::optional<bool> kIsLoggingDebug;
  std::optional<bool> kIsLoggingError;
  std::optional<bool> kDebugKISSMetrics;
  std::optional<bool> kDebugMarketingMessage;
  std::optional<bool> kLogMemory;
  std::optional<bool> kSkipPuzzlePlay;

  // Content area and visible screen, in content units.
  std::optional<double> W;
  std::optional<double> H;
  std::optional<double> kScreenWidth;
  std::optional<double> kScreenHeight;
  std::optional<double> kMagicRecipeWidth;
  std::optional<double> kMagicRecipeHeight;
  std::optional<double> kScreenBorderMargin;
  std::optional<std::string> kGameTextFont;
  std::optional<std::string> kMarketingTextFont;

  std::optional<std::string> kDeviceID;
  std::optional<bool> kIsOniOS;
  std::optional<bool> kIsOnAndroid;
  std::optional<double> kOSVersion;  // -1 when the platform version does not parse

  // From the edition configuration. The keys are secrets: they reach only the clients that send them.
  std::optional<NumberOrText> kAppID;
  std::optional<std::string> kFlurryKey;
  std::optional<std::string> kKISSMetricsAPIKey;
  std::optional<std::string> kFacebookAppID;

  // Languages with translations; English is the default wording and has no entry.
  std::optional<std::map<std::string, LanguageFonts>> kSupportedLanguageCodes;
  std::optional<bool> kLogFlurry;
  std::optional<bool> kLogMetric;
  std::optional<std::string> kTestName_Placebo;
  std::optional<double> kRatingUsesThreshold;
  std::optional<AnalyticsClient> Analytics;

  // Read when a build sets them; this build leaves them absent.
  std::optional<std::string> kDebugLocale;  // language, separator, country: "fr_CA"
  std::optional<std::string> kRatingURL;
  std::optional<std::string> kNOOKAppEAN;
  std::optional<std::string> kAndroidExternalFilesDir;
  std::optional<std::string> kDebugRemoteServer;
  std::optional<std::string> kDebugVELContentServer;
  std::optional<std::string> kDebugTargetImageSuffix;  // "@1x", "@2x" or "@4x"
  // The hosted backend's credentials, secrets like the keys above; this app configures none.
  std::optional<std::string> kParseAppID;
  std::optional<std::string> kParseAPIKey;
  // Consulted only when kAppMarket is absent.
  std::optional<bool> kIsGoogleMarket;
  std::optional<bool> kIsAmazonMarket;
  std::optional<bool> kIsNOOKMarket;
  std::optional<bool> kIsVizitMeMarket;
  std::optional<bool> kIsNuhuMarket;
  std::optional<bool> kIsVINCIMarket;
  std::optional<bool> kIsFamigoSandbox;
  std::optional<bool> kIsSnappCloudMarket;
};

GlobalConfig& globals();

inline bool isSet(const std::optional<bool>& flag) {
  return flag.value_or(false);
}

// A market flag of the configuration, and the name a server knows that market by.
struct MarketFlag {
  std::optional<bool> GlobalConfig::*flag;
  const char* name;
};
// kAppMarket when it is given; else the name of the first flag set, in the order the caller's
// server checks them; else `none`.
std::string marketName(std::span<const MarketFlag> order, const char* none);

}  // namespace CMN
