/*
 * Checks what the metrics calls send to a local server and what they leave on the device. The
 * fixture turns metrics on and sets a key; each test then makes its calls, waits for the logged
 * requests and compares their fields or raw query. The profile's state and the split test's draw
 * are kept in files, so a repeated call within a test shows whether the stored result is used.
 * Where nothing more may be sent, settle() comes before the count, so that a late request would
 * still be seen.
 */
#include "CMN/MetricUtil.h"

#include "CMN/KPUtil/TableFile.h"
#include "CMN/OutsideAnalytics.h"
#include "OnlineTest.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/native/Native.h"

namespace {

namespace MetricUtil = CMN::MetricUtil;
using cmn::testing::fieldsOf;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef01234567";

// Adds the metrics settings to the device identity that the base fixture has already set up.
class MetricUtilTest : public cmn::testing::OnlineTest {
 protected:
  MetricUtilTest() {
    CMN::globals().kLogMetric = true;
    CMN::globals().kKISSMetricsAPIKey = kKey;
  }
  // Empty as long as nothing has been stored, which the test with metrics off relies on.
  std::optional<CMN::KPUtil::Table> metricFile() {
    return CMN::KPUtil::loadTableFromFile(MetricUtil::kMetricFile);
  }
  // A missing file and a missing flag both count as not sent, so a failed first launch reads the
  // same as none.
  bool profileInitialized() {
    const auto table = metricFile();
    return table && CMN::KPUtil::tableFlag(*table, "HasInitializedProfile").value_or(false);
  }
};

TEST_F(MetricUtilTest, TheProfileGoesOutWithItsKeyIDAndEveryDeviceProperty) {
  // This environment puts "simulator-" before the device ID and makes the user type "test"; the
  // event test below leaves it alone and sees the bare ID.
  rt.device().environment = "simulator";
  MetricUtil::initializeProfile();
  const auto request = awaitRequests(1, "kissmetrics").at(0);
  EXPECT_EQ(request["path"], "/s");
  EXPECT_EQ(request["headers"]["Cache-Control"], "no-cache");
  const auto fields = fieldsOf(request);
  // Stops the test here if fewer came, because the range below starts two fields in.
  ASSERT_GE(fields.size(), 2u);
  EXPECT_EQ(fields[0], std::make_pair(std::string("_k"), std::string(kKey)));
  EXPECT_EQ(fields[1], std::make_pair(std::string("_p"), std::string("simulator-dev id/1")));
  // A map folds repeated names together, so 21 counts distinct properties. The size is checked
  // before the lookups, since operator[] would add a missing name and raise it.
  std::map<std::string, std::string> properties(fields.begin() + 2, fields.end());
  EXPECT_EQ(properties.size(), 21u);
  EXPECT_EQ(properties["userType"], "test");
  EXPECT_EQ(properties["model"], "Pixel 7 Pro+");
  EXPECT_EQ(properties["initialVersion"], "1.02");
  EXPECT_EQ(properties["imageDowngraded"], "false");
  EXPECT_EQ(properties["androidScreenSize"], "0");
  EXPECT_EQ(CMN::KPUtil::valueText(metricFile()->at("ProfileID")), "simulator-dev id/1");
}

TEST_F(MetricUtilTest, OnlyASuccessMarksTheProfileSentSoAFailedLaunchSendsItAgain) {
  struct Case {
    const char* behaviour;
    bool initialized;
  };
  // The order matters: the success comes last, because once the profile is marked as sent, later
  // calls send nothing and the cases after it would wait in vain.
  for (const Case& c : {Case{"500", false}, Case{"drop", false}, Case{kHang, false}, Case{"ok", true}}) {
    standIn.clearLog();
    standIn.setBehaviour("kissmetrics", c.behaviour);
    MetricUtil::initializeProfile();
    awaitRequests(1, "kissmetrics");
    // The request reaches the server before its answer is dealt with. This line marks the latter,
    // and the flag may be read only then; the log is cleared so the next case waits for its own
    // line.
    EXPECT_TRUE(pumpUntil([&] { return log.contains("Log Metric: "); })) << c.behaviour;
    log.clear();
    EXPECT_EQ(profileInitialized(), c.initialized) << c.behaviour;
  }
  standIn.clearLog();
  MetricUtil::initializeProfile();
  settle();
  EXPECT_TRUE(standIn.requests().empty()) << "answered once, never sent again";
}

TEST_F(MetricUtilTest, EventNamesAndPropertiesAreEncodedOnceAndAnEmptyNameSendsNothing) {
  // Comes before the good event, so that the single request counted after settle() has to be the
  // good one.
  MetricUtil::logEvent("");
  MetricUtil::logEvent("Tar Download Failed - Network", {{"file name", "pack@2x.zip"}});
  const auto request = awaitRequests(1, "kissmetrics").at(0);
  settle();
  EXPECT_EQ(standIn.requests().size(), 1u);
  EXPECT_EQ(request["path"], "/e");
  const std::string query = request["query"];
  // Compared in the raw query, because decoding would hide a double encoding: the at sign must
  // read %40, where encoding twice would give %2540.
  EXPECT_NE(query.find("&_n=Tar%20Download%20Failed%20-%20Network&file%20name=pack%402x.zip"),
            std::string::npos)
      << query;
  EXPECT_NE(query.find("_p=dev%20id%2F1"), std::string::npos) << query;
}

TEST_F(MetricUtilTest, ASplitTestDrawsOnceRecordsTheVariantAndIsThenReadFromTheDevice) {
  const std::vector<std::string> choices = {"Placebo1", "Placebo2", "Placebo3"};
  const auto drawn = MetricUtil::runSplitTest("Placebo1", choices);
  ASSERT_TRUE(drawn);
  const auto request = awaitRequests(1, "kissmetrics").at(0);
  // The draw is sent as a property named after the test, with the chosen variant as its value,
  // behind the standard fields.
  EXPECT_EQ(fieldsOf(request).back(), std::make_pair(std::string("Placebo1"), *drawn));
  // No choices are passed, so the answer can come only from the stored draw. An unknown test
  // without choices has nothing to draw from and gives no value.
  EXPECT_EQ(MetricUtil::runSplitTest("Placebo1", {}), drawn);
  EXPECT_EQ(MetricUtil::runSplitTest("Other", {}), std::nullopt);
  EXPECT_EQ(MetricUtil::runSplitTest("", choices), std::nullopt);
  settle();
  // Reading a stored variant does not report it again, and the calls without a result sent nothing
  // either.
  EXPECT_EQ(standIn.requests("kissmetrics").size(), 1u);
}

TEST_F(MetricUtilTest, WhileMetricsAreOffNothingIsSentOrStored) {
  CMN::globals().kLogMetric = false;
  MetricUtil::initializeProfile();
  MetricUtil::logEvent("First Use");
  // With a single choice a draw could give nothing else, so the empty result is due to the switch.
  EXPECT_EQ(MetricUtil::runSplitTest("Placebo1", {"Placebo1"}), std::nullopt);
  settle();
  EXPECT_TRUE(standIn.requests().empty());
  EXPECT_FALSE(metricFile());
  EXPECT_FALSE(platform::files::exists(documentsPath(MetricUtil::kSplitTestFile)));
}

TEST_F(MetricUtilTest, FlurryPostsEachEventWithItsKeyOnceStartedAndFacebookGetsTheInstall) {
  const CMN::AnalyticsClient flurry = CMN::flurryClient();
  // Dropped rather than kept for later: neither the posts nor the native events hold it at the
  // end.
  flurry.logEvent("Too Early");
  flurry.init("FAKEFLURRYKEY0000001");
  flurry.logEvent("Select Story");
  CMN::reportFacebookInstall("123456789012345");
  // The two services may answer in any order, so the wait counts both together and each is then
  // looked up by service.
  awaitRequests(2);
  const auto posted = standIn.requests("flurry").at(0);
  EXPECT_EQ(posted["method"], "POST");
  EXPECT_EQ(posted["path"], "/events");
  EXPECT_EQ(posted["headers"]["X-Flurry-ApiKey"], "FAKEFLURRYKEY0000001");
  const auto body = nlohmann::json::parse(std::string(posted["body"]));
  EXPECT_EQ(body["event"], "Select Story");
  EXPECT_EQ(body["deviceID"], "dev id/1");
  const auto install = standIn.requests("facebook").at(0);
  EXPECT_EQ(install["path"], "/123456789012345/activities");
  // rfind from position 0 tests that the body starts with this text.
  EXPECT_EQ(std::string(install["body"]).rfind("event=MOBILE_APP_INSTALL", 0), 0u);
  EXPECT_EQ(install["body"].get<std::string>().find("advertiser_id"), std::string::npos);
  EXPECT_EQ(platform::headlessNative()->analyticsEvents(), std::vector<std::string>{"Select Story"});
  EXPECT_EQ(platform::headlessNative()->facebookInstalls(), std::vector<std::string>{"123456789012345"});
  settle();
  // Counted after settling, so a late post of the first event would make it three.
  EXPECT_EQ(standIn.requests().size(), 2u);
}

}  // namespace
