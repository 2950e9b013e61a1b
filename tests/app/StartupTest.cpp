/*
 * Cold-starts the app with varied build settings, devices and saved state, and checks what
 * start-up counts, reports and configures. A test changes build, device or screenPixels first and
 * then calls start(), since the settings are read during the start. Effects are read from the
 * calls recorded in requests, the headless backends, the log, the global configuration and
 * app_states.txt. Saved state and recorded calls carry over between starts within a test, so
 * several starts stand for several uses of the app.
 */
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "AppStart.h"
#include "CMN/KPUtil/TableFile.h"
#include "app/StorySelectorScene.h"
#include "platform/display/Fonts.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/HeadlessSystemBackend.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StartupTest : public app::testing::AppStartTest {
 protected:
  // Values come back as text even when they were saved as numbers, which is why the tests save
  // 1000.0 and expect "1000". A file that can't be loaded gives no table and so equals none of the
  // expected ones.
  std::optional<KPUtil::Table> appStates() { return KPUtil::loadTableFromFile("app_states.txt"); }
  const CMN::GlobalConfig& config() { return CMN::globals(); }
};

TEST_F(StartupTest, TheFirstStartCountsOneUseAndLogsFirstUse) {
  start();
  EXPECT_EQ(appStates(), (KPUtil::Table{{"AppUseCount", std::string("1")},
                                        {"AppFirstUseTime", std::string("1767225600")}}));
  EXPECT_THAT(requests.metricEvents, ElementsAre("First Use", "New Session"));
  EXPECT_EQ(requests.profileInits, 1);
}

TEST_F(StartupTest, LaterStartsChangeOnlyTheCount) {
  start();
  // Replaces the first-use time with 1000, which no start would write by itself, so a later start
  // that rewrote it would be noticed. The count goes from 1 to 3 over the two starts.
  KPUtil::saveTableIntoFile(KPUtil::Table{{"AppUseCount", 1.0}, {"AppFirstUseTime", 1000.0}},
                            "app_states.txt");
  startTimes(2);
  EXPECT_EQ(appStates(),
            (KPUtil::Table{{"AppUseCount", std::string("3")}, {"AppFirstUseTime", std::string("1000")}}));
  EXPECT_THAT(requests.metricEvents, ElementsAre("First Use", "New Session", "New Session", "New Session"));
}

TEST_F(StartupTest, TheRatingQuestionIsOfferedOnEveryFifthUse) {
  std::vector<int> offeredOn;
  for (int use = 1; use <= 15; ++use) {
    // The offers pile up over all starts, so a use counts as asked only when its own start made
    // the list grow.
    const auto before = requests.ratingOffers.size();
    start();
    if (requests.ratingOffers.size() > before) offeredOn.push_back(use);
  }
  EXPECT_THAT(offeredOn, ElementsAre(5, 10, 15));
  EXPECT_EQ(
      requests.ratingOffers.front(),
      std::make_pair(std::string("Like Morglet Dazer?"),
                     std::string("Please leave a 5-star review to let others know. We appreciate it!")));
}

TEST_F(StartupTest, AMarketWithoutARatingPageIsNeverAsked) {
  build.kAppMarket = "VizitMe";
  // Five starts reach the threshold at which another market would be asked, so the market alone
  // explains the empty list.
  startTimes(5);
  EXPECT_THAT(requests.ratingOffers, IsEmpty());
}

TEST_F(StartupTest, AnUnreadableCountStartsAgainAtOneAndKeepsTheFirstUseTime) {
  start();
  // Here the table loads and only the count is no number, unlike the next test, where the file
  // itself can't be read.
  KPUtil::saveTableIntoFile(KPUtil::Table{{"AppUseCount", std::string("abc")}, {"AppFirstUseTime", 1000.0}},
                            "app_states.txt");
  start();
  EXPECT_EQ(appStates(),
            (KPUtil::Table{{"AppUseCount", std::string("1")}, {"AppFirstUseTime", std::string("1000")}}));
}

// A state file that is there but cannot be read leaves this use uncounted: the fifth use that a too
// large file or one nobody may read would have made offers no rating, and a folder in the file's place
// is not taken for a first use.
TEST_F(StartupTest, AStateFileThatCannotBeReadIsKeptAndThisUseCountsForNothing) {
  // Each case plants something different at the path of the state file. The flag marks the case
  // that shows nothing when run as root.
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> plant;
    bool showsOnlyWithoutRoot = false;
  };
  const std::string fourUses = "AppUseCount=4,AppFirstUseTime=1000,";
  const std::vector<Case> cases = {
      {"a file over the size cap",
       [&](const std::string& path) {
         // 1 << 20 is 1,048,576 blanks, so the text in front takes the file past 1 MiB while the
         // entries themselves stay well formed.
         platform::files::writeText(path, fourUses + std::string(1 << 20, ' '));
       }},
      {"a folder", [](const std::string& path) { platform::files::makeFolders(path); }},
      {"a file nobody may read",
       [&](const std::string& path) {
         platform::files::writeText(path, fourUses);
         ::chmod(path.c_str(), 0);
       },
       /*showsOnlyWithoutRoot=*/true},
  };
  const std::string documents = data.file("Documents"), path = documents + "/app_states.txt";
  for (const auto& c : cases) {
    // File modes don't stop root from reading, so the file would load and the use would count.
    if (c.showsOnlyWithoutRoot && ::geteuid() == 0) continue;
    SCOPED_TRACE(c.name);
    // Clears away what the case before left, since a folder and a file can't share the path.
    platform::files::remove(documents);
    platform::files::makeFolders(documents);
    c.plant(path);
    // Taken before the start, to show afterwards that start-up neither rewrote nor replaced what
    // was planted.
    const auto before = cmn::testing::fileIdentity(path);
    // Calls and log lines are cleared as well, so that each case is judged by its own start.
    requests = {};
    log.clear();
    start();
    EXPECT_THAT(requests.metricEvents, ElementsAre("New Session"));
    EXPECT_THAT(requests.ratingOffers, IsEmpty());
    EXPECT_TRUE(log.contains("ERROR: KPUtil.loadTableFromFile() can't read app_states.txt: "));
    EXPECT_EQ(cmn::testing::fileIdentity(path), before);
    ::chmod(path.c_str(), 0644);
  }
}

TEST_F(StartupTest, TheGoogleBuildStartsEveryServiceWithItsOwnKeys) {
  start();
  EXPECT_EQ(config().kAppID, CMN::NumberOrText(std::string("org.example.fake")));
  EXPECT_EQ(native().analyticsKey(), "FAKEFLURRYGOOGLE0001");
  EXPECT_EQ(config().kLogFlurry, true);
  EXPECT_EQ(config().kLogMetric, true);
  EXPECT_THAT(requests.splitTests, ElementsAre("Placebo1"));
  EXPECT_THAT(native().facebookInstalls(), ElementsAre("999999999999999"));
}

TEST_F(StartupTest, AMarketWithoutAnEntryStartsNoAnalytics) {
  build.kAppMarket = "NOOK";
  start();
  // A market without keys leaves the key unset and switches both kinds of logging off, while the
  // app ID is still filled in.
  EXPECT_EQ(config().kFlurryKey, std::nullopt);
  EXPECT_EQ(config().kLogFlurry, false);
  EXPECT_EQ(config().kLogMetric, false);
  EXPECT_EQ(native().analyticsKey(), std::nullopt);
  EXPECT_THAT(requests.splitTests, IsEmpty());
  EXPECT_THAT(native().facebookInstalls(), IsEmpty());
  EXPECT_EQ(config().kAppID, CMN::NumberOrText(std::string("org.example.fake")));
}

TEST_F(StartupTest, OnlyGoogleRunsTheSplitTestEvenWhenAnotherMarketHasAKey) {
  build.kAppMarket = "Amazon";
  // The switch gives this start a metrics key, so the missing split test is due to the market and
  // not to a missing key.
  build.kDebugKISSMetrics = true;
  start();
  EXPECT_EQ(config().kKISSMetricsAPIKey, "dededededededededededededededededede0001");
  EXPECT_EQ(config().kLogMetric, false);
  EXPECT_THAT(requests.splitTests, IsEmpty());
  EXPECT_EQ(native().analyticsKey(), "FAKEFLURRYAMAZON0001");
}

TEST_F(StartupTest, AnAppleBuildWithoutAFacebookIdMakesNoInstallReport) {
  build.kAppMarket = "Apple";
  device.platformName = "iPhone OS";
  device.model = "iPad";
  start();
  EXPECT_EQ(config().kIsOniOS, true);
  // The ID is a number here and text in the Google build, hence the type that holds either.
  EXPECT_EQ(config().kAppID, CMN::NumberOrText(987654321.0));
  EXPECT_EQ(native().analyticsKey(), "FAKEFLURRYAPPLE00001");
  EXPECT_THAT(native().facebookInstalls(), IsEmpty());
}

TEST_F(StartupTest, TheSimulatorUsesTheDevelopmentKeysWhateverTheMarket) {
  device.environment = "simulator";
  // Google has keys of its own and NOOK has none, yet both must end up with the development keys.
  for (const char* market : {"Google", "NOOK"}) {
    build.kAppMarket = market;
    start();
    EXPECT_EQ(config().kFlurryKey, "FAKEFLURRYDEVELOP001") << market;
    EXPECT_EQ(config().kKISSMetricsAPIKey, "dededededededededededededededededede0001") << market;
    EXPECT_EQ(native().analyticsKey(), "FAKEFLURRYDEVELOP001") << market;
  }
  // Two starts but one split test: the NOOK start runs none, even though it has a key.
  EXPECT_THAT(requests.splitTests, ElementsAre("Placebo1"));
}

TEST_F(StartupTest, ThePlatformVersionGivesMajorAndMinorOrMinusOne) {
  // The third part is dropped, so "5.1.1" gives 5.1. "4-4" has no major and minor part joined by a
  // dot, so it gives -1 and an error line.
  device.platformVersion = "5.1.1";
  start();
  EXPECT_EQ(config().kOSVersion, 5.1);
  device.platformVersion = "4-4";
  start();
  EXPECT_EQ(config().kOSVersion, -1);
  EXPECT_TRUE(log.contains("ERROR: Can't calculate OS Version from 4-4"));
}

TEST_F(StartupTest, WithoutAnEditionStartUpStillReachesTheFirstScene) {
  // The app ID and the keys depend on the edition. Their absence is logged and start-up carries
  // on, so the first scene must still open.
  build.kAppEdition.reset();
  start();
  EXPECT_TRUE(log.contains("ERROR: kAppEdition is missing"));
  EXPECT_TRUE(log.contains("ERROR: Missing REQUIRED variable: kAppID"));
  EXPECT_EQ(config().kFlurryKey, std::nullopt);
  EXPECT_EQ(runtime->scenes().currentSceneName(), StorySelectorScene::kName);
}

TEST_F(StartupTest, FillsTheConfigurationAndOpensTheStorySelector) {
  // 640 pixels over a content height of 320 is a scale of 2, so the screen is 1136 / 2 = 568 units
  // wide while the content width W stays 480.
  screenPixels = {1136, 640};
  device.deviceID = "fake-device";
  start();
  EXPECT_EQ(config().kAppVersion, 1.02);
  EXPECT_EQ(config().kAppMarket, "Google");
  EXPECT_EQ(config().W, 480);
  EXPECT_EQ(config().H, 320);
  EXPECT_EQ(config().kScreenWidth, 568);
  EXPECT_EQ(config().kScreenHeight, 320);
  EXPECT_EQ(config().kMagicRecipeWidth, 570);
  EXPECT_EQ(config().kScreenBorderMargin, 7);
  EXPECT_EQ(config().kGameTextFont, "Chewy");
  EXPECT_EQ(config().kDeviceID, "fake-device");
  EXPECT_EQ(config().kIsOnAndroid, true);
  EXPECT_EQ(config().kRatingUsesThreshold, 5);
  EXPECT_EQ(config().kTestName_Placebo, "Placebo1");
  const auto& languages = *config().kSupportedLanguageCodes;
  EXPECT_EQ(languages.size(), 15u);
  EXPECT_EQ(languages.count("en"), 0u);
  EXPECT_EQ(languages.at("it").gameTextFont, platform::kSystemFont);
  EXPECT_EQ(languages.at("it").gameTextFontScale, 0.7);
  EXPECT_EQ(languages.at("es").marketingTextFont, "Nunito-Regular");
  EXPECT_TRUE(platform::headlessSystem()->statusBarHidden());
  EXPECT_EQ(runtime->scenes().currentSceneName(), StorySelectorScene::kName);
}

TEST_F(StartupTest, SystemEventsAreReportedAsSessions) {
  build.kIsLoggingDebug = true;
  start();
  runtime->systemEvent("applicationSuspend");
  runtime->systemEvent("applicationResume");
  runtime->systemEvent("applicationExit");
  runtime->systemEvent("somethingElse");
  // The start gives the first two events, the suspend "End Session" and the resume another "New
  // Session"; the exit is logged but adds no event. An unknown type is neither logged nor
  // reported.
  EXPECT_THAT(requests.metricEvents, ElementsAre("First Use", "New Session", "End Session", "New Session"));
  for (const char* type :
       {"applicationStart", "applicationSuspend", "applicationResume", "applicationExit"}) {
    EXPECT_TRUE(log.contains(std::string("DEBUG: system event: ") + type)) << type;
  }
  EXPECT_FALSE(log.contains("somethingElse"));
}

TEST_F(StartupTest, AnUnhandledErrorIsReportedAndLeftToThePlatform) {
  build.kIsLoggingDebug = true;
  start();
  runtime->runGuarded([] { throw std::runtime_error("boom"); }, "test");
  ASSERT_EQ(requests.errorReports.size(), 1u);
  EXPECT_EQ(requests.errorReports[0].first, "boom");
  // The second half of the report is the stack trace, and the debug line must carry the same text.
  // The platform's own "Runtime error" line below shows that the listener did not swallow the
  // error.
  EXPECT_TRUE(log.contains("DEBUG: unHandledErrorListener() errorMessage: boom stackTrace: " +
                           requests.errorReports[0].second));
  EXPECT_TRUE(log.contains("Runtime error: boom"));
}

// "MemUsage: " whole kB, " kB", a tab, four blanks, "TexMem: " whole kB, " kB".
bool isMemoryLine(const std::string& line) {
  // Extraction skips any whitespace, so the exact tab and blanks are checked by the search in the
  // line. A fraction such as "12.5 kB" fails because ".5" is read as the unit, and eof() rejects
  // anything after the last unit.
  std::istringstream in(line);
  std::string heapLabel, heapUnit, separator, textureLabel, textureUnit;
  long heap = -1, texture = -1;
  in >> heapLabel >> heap >> heapUnit >> textureLabel >> texture >> textureUnit;
  return heapLabel == "MemUsage:" && heap >= 0 && heapUnit == "kB" && textureLabel == "TexMem:" &&
         texture >= 0 && textureUnit == "kB" && line.find(" kB\t    TexMem: ") != std::string::npos &&
         in.eof();
}

TEST_F(StartupTest, TheMemoryLoggerPrintsOneLinePerFrameWhenAskedFor) {
  start();
  // The log is not cleared before the second start, so the counts below rely on there being no
  // such line yet.
  EXPECT_FALSE(log.contains("MemUsage: "));
  build.kLogMemory = true;
  start();
  const auto lines = std::count_if(log.lines().begin(), log.lines().end(), isMemoryLine);
  EXPECT_GT(lines, 1);
  // Equal counts mean that every line mentioning the label also has the full layout.
  EXPECT_EQ(lines, log.count("MemUsage: "));
}

TEST_F(StartupTest, ADebugRunPrintsTheSystemSummaryAndNoKey) {
  build.kIsLoggingDebug = true;
  // On the simulator the development keys are set, so there are real values that the summary could
  // print; it may only say "configured".
  device.environment = "simulator";
  start();
  for (const char* label :
       {"DEBUG: SYSTEM INFORMATION ", "DEBUG:           Market: Google", "DEBUG:     platformName: Android",
        "DEBUG:    content scale: 1 , 1", "DEBUG:      content size: 480, _H = 320",
        "DEBUG:      screen size: 480, 320", "DEBUG:      kAppEdition: Fake", "DEBUG:   locale-language: en",
        "DEBUG: Current App Use Count: 1", "DEBUG: Flurry key: configured"}) {
    EXPECT_TRUE(log.contains(label)) << label;
  }
  // These are beginnings of keys, so one entry covers several: "FAKEFLURRY" matches the Google,
  // Amazon, Apple and development keys alike.
  for (const auto& key : {"FAKEFLURRY", "fa4efa4e", "dededede", "999999999999999"}) {
    EXPECT_FALSE(log.contains(key)) << key;
  }
}

}  // namespace
