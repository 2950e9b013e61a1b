/*
 * Runs validateCMNGlobalVariables() over the shared CMN::globals() and checks both of its effects:
 * the log lines for absent fields and the values it fills in from the runtime. Tests set the
 * globals, the display and the device first and validate last, since the call works on what it
 * finds at that moment. ElementsAre compares the whole log, so an extra line or a changed order
 * fails as surely as a missing one.
 */
#include "CMN/KPUtil/Validate.h"

#include <gtest/gtest.h>

#include "KitTest.h"
#include "platform/display/DisplayMetrics.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using ::testing::ElementsAre;

class ValidateTest : public cmn::testing::KitTest {
 protected:
  // Sets the nine fields that the first test finds missing, so that a test starting from here sees
  // log lines only for what it changes itself.
  static void fillComplete() {
    CMN::GlobalConfig& config = CMN::globals();
    config.kAppVersion = 1.02;
    config.kAppEdition = "Test";
    config.kAppMarket = "Google";
    config.kAppID = CMN::NumberOrText(std::string("org.example.test"));
    // An empty value is enough, because the check asks whether the field is set and not what it
    // holds.
    config.kSupportedLanguageCodes.emplace();
    // Has to be true, since false is reported as missing.
    config.kDebugMarketingMessage = true;
    config.kMagicRecipeWidth = 570;
    config.kMagicRecipeHeight = 380;
    config.kGameTextFont = "Chewy";
  }
};

TEST_F(ValidateTest, ReportsEveryMissingFieldInOrderRequiredOnesAsErrors) {
  KPUtil::validateCMNGlobalVariables();
  EXPECT_THAT(
      log.lines(),
      ElementsAre("ERROR: Missing REQUIRED variable: kAppVersion",
                  "DEBUG: Missing OPTIONAL variable: kAppEdition",
                  "ERROR: Missing REQUIRED variable: kAppMarket", "ERROR: Missing REQUIRED variable: kAppID",
                  "DEBUG: Missing OPTIONAL variable: kSupportedLanguageCodes (needed for localization)",
                  "DEBUG: Missing OPTIONAL variable: kDebugMarketingMessage",
                  "ERROR: Missing REQUIRED variable: kMagicRecipeWidth",
                  "ERROR: Missing REQUIRED variable: kMagicRecipeHeight",
                  "ERROR: Missing REQUIRED variable: kGameTextFont"));
}

TEST_F(ValidateTest, AFalseFlagCountsAsAbsent) {
  fillComplete();
  CMN::globals().kDebugMarketingMessage = false;
  // Reported although the first test, which leaves it alone, gets no line for it: its default
  // passes and an explicit false does not. It is also reported before the flag set above it, so
  // the order is the validator's own.
  CMN::globals().kIsLoggingError = false;
  KPUtil::validateCMNGlobalVariables();
  EXPECT_THAT(log.lines(), ElementsAre("DEBUG: Missing OPTIONAL variable: kIsLoggingError",
                                       "DEBUG: Missing OPTIONAL variable: kDebugMarketingMessage"));
}

TEST_F(ValidateTest, FillsTheScreenTheDeviceAndTheOperatingSystem) {
  fillComplete();
  rt.display().setContentSize(480, 320);
  // 640 / 320 gives a scale of 2, and 1136 / 2 = 568, so the screen comes out wider than the
  // content's 480.
  rt.setScreenSize(1136, 640);
  rt.device().deviceID = "device-7";
  rt.device().model = "iPhone4";
  KPUtil::validateCMNGlobalVariables();
  const CMN::GlobalConfig& config = CMN::globals();
  EXPECT_EQ(config.W, 480);
  EXPECT_EQ(config.H, 320);
  EXPECT_EQ(config.kScreenWidth, 568);
  EXPECT_EQ(config.kScreenHeight, 320);
  EXPECT_EQ(config.kDeviceID, "device-7");
  EXPECT_EQ(config.kIsOniOS, true);
  EXPECT_EQ(config.kIsOnAndroid, false);
  EXPECT_THAT(log.lines(), ElementsAre());
}

TEST_F(ValidateTest, KeepsWhatIsSetAndItsOwnListOfIOSModels) {
  fillComplete();
  CMN::globals().kDeviceID = "kept";
  // Not among the models taken for iOS, in spite of its first word, so the Android flag is set.
  rt.device().model = "iPad Simulator";
  KPUtil::validateCMNGlobalVariables();
  EXPECT_EQ(CMN::globals().kDeviceID, "kept");
  EXPECT_EQ(CMN::globals().kIsOnAndroid, true);
}

TEST_F(ValidateTest, MarketAndAnalyticsFieldsAreCheckedWhenTheyAreNeeded) {
  fillComplete();
  // This market makes kNOOKAppEAN required, and the two logging flags make their keys worth an
  // optional line; with fillComplete() alone none of the three is reported.
  CMN::globals().kAppMarket = "NOOK";
  CMN::globals().kLogFlurry = true;
  CMN::globals().kLogMetric = true;
  KPUtil::validateCMNGlobalVariables();
  EXPECT_THAT(
      log.lines(),
      ElementsAre(
          "ERROR: Missing REQUIRED variable: kNOOKAppEAN",
          "DEBUG: Missing OPTIONAL variable: kFlurryKey is missing for logging to Flurry",
          "DEBUG: Missing OPTIONAL variable: kKISSMetricsAPIKey is missing for logging to KissMetrics"));
}

}  // namespace
