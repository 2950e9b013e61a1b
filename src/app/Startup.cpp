/*
 * Starts the app: the launch step hands the start-up sequence to the runtime, and that sequence
 * fills the one global configuration, installs listeners and asks for the first scene. The helpers
 * pass their results on through the global configuration, so their order matters. The build's
 * switches come before the first log lines, the fonts before the language list, the edition's keys
 * before the development keys that may replace them, and all keys before analytics starts.
 */
#include "app/Startup.h"

#include <cmath>
#include <cstdio>

#include "CMN/BuildSettings.h"
#include "CMN/KPUtil.h"
#include "CMN/LoadingScene.h"
#include "CMN/OutsideAnalytics.h"
#include "app/AppListeners.h"
#include "app/AppStateUtil.h"
#include "app/GalleryScene.h"
#include "app/OSVersion.h"
#include "app/StoryPackOffer.h"
#include "app/StorySelectorScene.h"
#include "app/SupportedLanguages.h"
#include "app/WordSelectionScene.h"
#include "app/config.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/SystemServices.h"

#ifndef MORGLET_APP_EDITION
#error "MORGLET_APP_EDITION names the edition configuration module"
#endif

namespace app::Startup {
namespace {

namespace KPUtil = CMN::KPUtil;
using CMN::GlobalConfig;
using CMN::globals;
using CMN::isSet;

const platform::DeviceInfo& device() {
  return platform::Runtime::current().device();
}

// A missing value is shown as the none text, so a log line can be built without checking each
// field first.
std::string text(const std::optional<std::string>& value) {
  return value.value_or(std::string(KPUtil::kNoneText));
}

std::string text(const std::optional<CMN::NumberOrText>& value) {
  return value ? CMN::toText(*value) : std::string(KPUtil::kNoneText);
}

void loadModules(platform::Runtime& runtime) {
  globals().Analytics = CMN::flurryClient();
  CMN::LoadingScene::registerScene(runtime.scenes());
  StorySelectorScene::registerScene(runtime.scenes());
  GalleryScene::registerScene(runtime.scenes());
  WordSelectionScene::registerScene(runtime.scenes());
}

void setBuildFields(const GlobalConfig& build) {
  GlobalConfig& config = globals();
  // The fields are copied one by one because loadModules has already stored the analytics client;
  // assigning the whole of `build` would overwrite it.
  config.kAppVersion = build.kAppVersion;
  config.kAppEdition = build.kAppEdition;
  config.kAppMarket = build.kAppMarket;
  config.kIsLoggingDebug = build.kIsLoggingDebug;
  config.kIsLoggingError = build.kIsLoggingError;
  config.kDebugKISSMetrics = build.kDebugKISSMetrics;
  config.kDebugMarketingMessage = build.kDebugMarketingMessage;
  config.kLogMemory = build.kLogMemory;
  config.kSkipPuzzlePlay = build.kSkipPuzzlePlay;
  // Unbuffered output puts each debug line out at once, so the last lines are not lost if the
  // process ends abruptly.
  if (isSet(config.kIsLoggingDebug)) std::setvbuf(stdout, nullptr, _IONBF, 0);
}

// Runs before the edition configuration is merged, so the app ID has not been read yet; logEdition
// logs it again after the merge.
void logSystemSummary() {
  const platform::DeviceInfo& info = device();
  const platform::DisplayMetrics& display = platform::Runtime::current().display();
  const KPUtil::ScreenMetrics screen = KPUtil::screenMetrics(display);
  const auto number = KPUtil::numberText;
  // The inverse of the display's scale, logged for both axes: a scale of 2 shows as 0.5 , 0.5.
  const double contentScale = 1 / display.scale();
  const GlobalConfig& config = globals();
  KPUtil::logDebug("SYSTEM INFORMATION ");
  KPUtil::logDebug("          Market: " + text(config.kAppMarket));
  KPUtil::logDebug("    platformName: " + info.platformName);
  KPUtil::logDebug(" platformVersion: " + info.platformVersion);
  KPUtil::logDebug("           model: " + info.model);
  KPUtil::logDebug("     environment: " + info.environment);
  KPUtil::logDebug("architectureInfo: " + info.architecture);
  KPUtil::logDebug("   content scale: " + number(contentScale) + " , " + number(contentScale));
  KPUtil::logDebug("     content size: " + number(screen.W) + ", _H = " + number(screen.H));
  KPUtil::logDebug("     screen size: " + number(screen.screenWidth) + ", " + number(screen.screenHeight));
  KPUtil::logDebug("     scale factor: " + number(screen.scaleFactor));
  KPUtil::logDebug("     kAppEdition: " + text(config.kAppEdition));
  KPUtil::logDebug("          kAppID: " + text(config.kAppID));
  KPUtil::logDebug("      ui-language: " + info.uiLanguage);
  KPUtil::logDebug("   locale-country: " + info.localeCountry);
  KPUtil::logDebug("locale-identifier: " + info.localeIdentifier);
  KPUtil::logDebug("  locale-language: " + info.localeLanguage);
}

void setLookFields() {
  GlobalConfig& config = globals();
  config.kMagicRecipeWidth = 570;
  config.kMagicRecipeHeight = 380;
  config.kScreenBorderMargin = 7;
  config.kGameTextFont = "Chewy";
  config.kMarketingTextFont = "Nunito-Regular";
  config.kDeviceID = device().deviceID;
}

void setOSFields() {
  GlobalConfig& config = globals();
  // Whatever is not "iOS" counts as Android, so exactly one of the two flags is true.
  const bool iOS = KPUtil::detectOSType() == "iOS";
  config.kIsOniOS = iOS;
  config.kIsOnAndroid = !iOS;
  const std::string& version = device().platformVersion;
  const auto parsed = parseOSVersion(version);
  if (!parsed) KPUtil::logError("Can't calculate OS Version from " + version);
  // An unreadable version is logged and stored as -1, so the field holds a number either way.
  config.kOSVersion = parsed.value_or(-1);
}

// The edition may write its ID as text or as a number, and the kind is kept. A missing member or
// one of another kind gives none.
std::optional<CMN::NumberOrText> appIDOf(const platform::json::Value& edition) {
  const auto it = edition.find("kAppID");
  if (it == edition.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (const auto number = KPUtil::numberMember(edition, "kAppID")) return *number;
  return std::nullopt;
}

void mergeEditionConfig() {
  GlobalConfig& config = globals();
  const auto edition = KPUtil::getEditionConfig();
  // Without an edition configuration the ID and the keys stay as the reset in run left them.
  if (!edition) return;
  config.kAppID = appIDOf(*edition);
  config.kFlurryKey = KPUtil::textMember(*edition, "kFlurryKey");
  config.kKISSMetricsAPIKey = KPUtil::textMember(*edition, "kKISSMetricsAPIKey");
  config.kFacebookAppID = KPUtil::textMember(*edition, "kFacebookAppID");
}

// Runs in the desktop simulator report to the development accounts, whatever the market.
void useDevelopmentKeys() {
  GlobalConfig& config = globals();
  const bool inSimulator = device().environment == "simulator";
  if (inSimulator) config.kFlurryKey = CMN::buildSetting("/flurryDevelopmentKey");
  // The debug switch replaces the metrics key alone, so a real device with it set still uses the
  // edition's Flurry key.
  if (inSimulator || isSet(config.kDebugKISSMetrics)) {
    config.kKISSMetricsAPIKey = CMN::buildSetting("/kissMetricsDevelopmentKey");
  }
}

// An empty key counts as no key, just like a missing one.
bool present(const std::optional<std::string>& key) {
  return key && !key->empty();
}

void logEdition() {
  const GlobalConfig& config = globals();
  const platform::DeviceInfo& info = device();
  KPUtil::logDebug("Edition: " + text(config.kAppEdition));
  KPUtil::logDebug("App ID: " + text(config.kAppID));
  // Says only whether there is a key, which keeps the key itself out of the log.
  KPUtil::logDebug(std::string("Flurry key: ") + (present(config.kFlurryKey) ? "configured" : "none"));
  KPUtil::logDebug("ui-language: " + info.uiLanguage + ", locale-country: " + info.localeCountry +
                   ", locale-identifier: " + info.localeIdentifier +
                   ", locale-language: " + info.localeLanguage);
}

void startFlurry() {
  GlobalConfig& config = globals();
  // The switch follows the key alone; the client and its init function are checked separately,
  // since either may be absent.
  config.kLogFlurry = present(config.kFlurryKey);
  if (*config.kLogFlurry && config.Analytics && config.Analytics->init)
    config.Analytics->init(*config.kFlurryKey);
}

void startMetrics(double useCount, const StartupServices& services) {
  GlobalConfig& config = globals();
  // Both the market and a key are needed. The switch holds back only the split test below: the
  // profile and the first-use event are passed to the services regardless.
  config.kLogMetric = config.kAppMarket == "Google" && present(config.kKISSMetricsAPIKey);
  services.initializeProfile();
  if (useCount == 1) services.logMetricEvent("First Use");
  config.kTestName_Placebo = "Placebo1";
  if (*config.kLogMetric)
    services.runSplitTest(*config.kTestName_Placebo, {"Placebo1", "Placebo2", "Placebo3"});
}

void offerRatingOnEveryFifthUse(double useCount, const StartupServices& services) {
  GlobalConfig& config = globals();
  config.kRatingUsesThreshold = 5;
  // Uses 5, 10 and 15 pass, while 7 leaves a remainder of 2. The test for less than 1 is needed
  // because 0, which stands for an uncounted use, also leaves no remainder.
  if (useCount < 1 || std::fmod(useCount, *config.kRatingUsesThreshold) != 0) return;
  if (!KPUtil::canShowRatingPopUp()) return;
  const auto title = KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2");
  const auto message = KPUtil::getLocalizedString(
      "Please leave a 5-star review to let others know. We appreciate it!", "rating_Msg");
  services.offerRating(title.text, message.text);
}

void installListeners(platform::Runtime& runtime, const StartupServices& services) {
  // The listener is called long after this function has returned, so it holds its own copy of the
  // services.
  runtime.setUnhandledErrorListener([services](const platform::UnhandledErrorEvent& event) {
    return AppListeners::unHandledErrorListener(event, services);
  });
  if (isSet(globals().kLogMemory)) runtime.addEnterFrameListener(AppListeners::logMemory);
}

}  // namespace

// A field added here takes effect only if setBuildFields copies it too.
CMN::GlobalConfig thisBuild() {
  return {.kAppVersion = MORGLET_APP_VERSION,
          .kAppEdition = MORGLET_APP_EDITION,
          .kAppMarket = "Google",
          .kIsLoggingDebug = false,
          .kIsLoggingError = true,
          .kDebugKISSMetrics = false,
          .kDebugMarketingMessage = false,
          .kLogMemory = false,
          .kSkipPuzzlePlay = false};
}

void launch(platform::Runtime& runtime, const CMN::GlobalConfig& build, const StartupServices& services,
            const LaunchOptions& options) {
  // The content area has to be declared first, because the sequence reads the display's metrics.
  config::apply(runtime.display());
  // Everything is captured by value: the default arguments are temporaries that end with the call
  // to launch, while the entry point belongs to the runtime.
  runtime.start([build, services, options] { run(build, services, options); });
}

void run(const CMN::GlobalConfig& build, const StartupServices& services, const LaunchOptions& options) {
  platform::Runtime& runtime = platform::Runtime::current();
  // Empties what an earlier start may have left. This must precede loadModules, which stores the
  // analytics client in the same configuration.
  globals() = {};
  loadModules(runtime);
  setBuildFields(build);
  logSystemSummary();
  KPUtil::setScreenGlobals();
  setLookFields();
  setOSFields();
  mergeEditionConfig();
  useDevelopmentKeys();
  logEdition();
  // Both fonts are dereferenced here, so setLookFields must have run.
  globals().kSupportedLanguageCodes =
      supportedLanguageCodes(*globals().kGameTextFont, *globals().kMarketingTextFont);
  // The platform delivers every finger of a multi-touch; only the status bar needs switching.
  platform::services().setStatusBarHidden(true);
  // A use that could not be counted is no first use and no fifth one.
  const double useCount = AppStateUtil::incrementAppUseCount().value_or(0);
  if (isSet(globals().kIsOnAndroid) && globals().kAppMarket == "NOOK")
    platform::services().setIdleTimer(true);
  startFlurry();
  startMetrics(useCount, services);
  if (present(globals().kFacebookAppID)) CMN::reportFacebookInstall(*globals().kFacebookAppID);
  runtime.addSystemListener(
      [services](const platform::SystemEvent& event) { AppListeners::onSystemEvent(event, services); });
  offerRatingOnEveryFifthUse(useCount, services);
  installListeners(runtime, services);
  if (options.backKeyHandling) KPUtil::enableBackBtnHandling(true);
  // Checked only now, when the steps above have filled the configuration.
  KPUtil::validateCMNGlobalVariables();
  if (storyPacksEnabled()) startStoryPacks();
  // Asked for last, so the first scene finds the configuration and listeners in place; loadModules
  // has registered both possible scenes.
  platform::composer::gotoScene(options.gallery ? GalleryScene::kName : StorySelectorScene::kName,
                                {.effect = "", .time = 0});
}

}  // namespace app::Startup
