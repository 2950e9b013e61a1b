/*
 * Checks that opening the app, events and errors are posted to a local server with the credentials
 * and the device's identity, and that they are dropped while the API key is missing. The keys are
 * set first, then init(), then the log calls, and the requests or the log show the outcome.
 */
#include "CMN/ParseUtil.h"

#include "OnlineTest.h"

namespace {

namespace ParseUtil = CMN::ParseUtil;

// Needs nothing beyond the base fixture; the class gives the tests their own suite name.
class ParseUtilTest : public cmn::testing::OnlineTest {};

TEST_F(ParseUtilTest, OpenedThenEventsAndErrorsGoWithTheCredentialsAndTheDevice) {
  CMN::globals().kParseAppID = "fake-parse-app";
  CMN::globals().kParseAPIKey = "fake-parse-rest-key";
  // Sends the opening event by itself, which makes the first of the three requests awaited below.
  ParseUtil::init();
  // The run of spaces and a tab becomes one space, sent as a plus: "Story+Started".
  ParseUtil::logEvent("Story  \t Started", {{"scene", "1"}});
  ParseUtil::logError("ERROR: boom", "at line 3");
  const auto sent = awaitRequests(3, "parse");
  ASSERT_EQ(sent.size(), 3u);
  // Requests may arrive in any order, so they are filed by path; three entries also prove three
  // different paths.
  std::map<std::string, nlohmann::json> byPath;
  for (const auto& r : sent) byPath[r["path"]] = r;
  ASSERT_EQ(byPath.size(), 3u);
  for (const auto& [path, r] : byPath) {
    EXPECT_EQ(r["method"], "POST") << path;
    EXPECT_EQ(r["headers"]["X-Parse-Application-Id"], "fake-parse-app") << path;
    EXPECT_EQ(r["headers"]["X-Parse-REST-API-Key"], "fake-parse-rest-key") << path;
    EXPECT_EQ(r["headers"]["X-Parse-Installation-Id"], "dev id/1") << path;
    EXPECT_EQ(r["headers"]["X-Parse-App-Display-Version"], "1.02") << path;
  }
  EXPECT_TRUE(byPath.count("/1/events/AppOpened"));
  // Parsed before comparing, so spacing and key order do not matter.
  EXPECT_EQ(nlohmann::json::parse(std::string(byPath["/1/events/Story+Started"]["body"])),
            nlohmann::json::parse(R"({"dimensions":{"scene":"1"}})"));
  EXPECT_EQ(nlohmann::json::parse(std::string(byPath["/1/events/Error"]["body"])),
            nlohmann::json::parse(R"({"dimensions":{"msg":"ERROR: boom","stackTrace":"at line 3"}})"));
  // Waits for all three answers, so the lines they log are there when the log is searched for the
  // secret key.
  EXPECT_TRUE(pumpUntil([&] { return log.count("ParseUtil: answer 200 {}") == 3; }));
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("fake-parse-rest-key"), std::string::npos) << line;
}

TEST_F(ParseUtilTest, WithoutTheAPIKeyNothingOpensAndEventsAreDroppedSilently) {
  // The application ID alone is not enough to open anything.
  CMN::globals().kParseAppID = "fake-parse-app";
  ParseUtil::init();
  ParseUtil::logEvent("Dropped");
  ParseUtil::logError("ERROR: x", "");
  settle();
  EXPECT_TRUE(standIn.requests("parse").empty());
}

}  // namespace
