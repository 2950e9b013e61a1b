#include "CMN/KPUtil/Mail.h"

#include <gtest/gtest.h>

#include "KitTest.h"
#include "platform/async/RealTimePump.h"
#include "platform/system/ModuleRegistry.h"
#include "support/StandIn.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using platform::testing::pumpUntil;

// Both values go into the settings, are expected in the requests, and are searched for in the log
// by TearDown.
constexpr const char* kToken = "11111111-2222-3333-4444-555555555555";
constexpr const char* kApiKey = "0123456789abcdef0123456789abcdef-us9";

// The done flag tells an answer of failure without a message apart from no answer yet, since both
// leave the other fields at their defaults.
struct Subscribed {
  bool done = false, success = false;
  std::optional<std::string> message;
};

// The mail functions against the stand-in of Postmark and MailChimp; the build's settings point at it.
class MailTest : public cmn::testing::KitTest {
 protected:
  MailTest() { useServers(standIn.baseURL("postmark"), standIn.baseURL("mailchimp")); }
  // Can be called again in the middle of a test to move a server. The settings module has to be
  // unloaded after the file is written, or one loaded earlier could go on giving the old
  // addresses.
  void useServers(const std::string& postmark, const std::string& mailChimp) {
    writeResource("build_settings.json",
                  nlohmann::json{{"servers", {{"postmark", postmark}, {"mailChimp", mailChimp}}},
                                 {"mail", {{"sender", "info@example.com"}}},
                                 {"tokens",
                                  {{"postmarkServerToken", kToken},
                                   {"mailChimpAPIKey", kApiKey},
                                   {"mailChimpListID", "abcdef0123"}}}}
                      .dump());
    rt.modules().unload("build_settings");
  }
  // Returns true once either outcome is logged, so callers must still check which one it was. A
  // result line left from an earlier call would end the wait at once, so clear the log before
  // sending again.
  bool sendAndWait(const std::string& to, const KPUtil::SendEmailOptions& options = {}) {
    KPUtil::sendEmail("feedback", to, options);
    return pumpUntil(rt, [&] {
      return log.contains("DEBUG: kpUtil.sendEmail() Success: ") ||
             log.contains("ERROR: kpUtil.sendEmail() failed");
    });
  }
  Subscribed subscribe(const std::string& email, KPUtil::SubscribeOptions options = {}) {
    Subscribed result;
    // The callback writes to a local by reference, which is sound because subscribe pumps until
    // the callback has run before it returns.
    options.callbackFxn = [&](bool success, const std::optional<std::string>& message) {
      result = {true, success, message};
    };
    KPUtil::subscribeToEmailList(email, std::move(options));
    // The answer must come from a later turn of the runtime, even when the request is refused or
    // fails.
    EXPECT_FALSE(result.done) << "answered inside the call";
    EXPECT_TRUE(pumpUntil(rt, [&] { return result.done; }));
    return result;
  }
  // Runs after each test of this fixture, so the failure paths too are held to keeping the token
  // and the API key out of the log.
  void TearDown() override {
    for (const auto& line : log.lines()) {
      EXPECT_EQ(line.find(kToken), std::string::npos) << line;
      EXPECT_EQ(line.find(kApiKey), std::string::npos) << line;
    }
  }

  support::StandIn standIn;
};

TEST_F(MailTest, SendEmailPostsTheMessageWithItsTokenInTheHeaderAndCountsOnlyPostmarksOK) {
  ASSERT_TRUE(standIn.running());
  ASSERT_TRUE(sendAndWait("parent@example.org"));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.sendEmail() to: parent@example.org msg: "));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.sendEmail() Success: "));
  const auto requests = standIn.requests("postmark");
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r["method"], "POST");
  EXPECT_EQ(r["path"], "/email");
  EXPECT_EQ(r["headers"]["Content-Type"], "application/json");
  EXPECT_EQ(r["headers"]["Accept-Language"], "en-US");
  EXPECT_EQ(r["headers"]["Accept"], "application/json");
  EXPECT_EQ(r["headers"]["X-Postmark-Server-Token"], kToken);
  // The body is parsed before comparing, so key order does not matter. Default options still send
  // Subject and TextBody, as empty strings.
  EXPECT_EQ(
      nlohmann::json::parse(r["body"].get<std::string>()),
      (nlohmann::json{
          {"From", "info@example.com"}, {"To", "parent@example.org"}, {"Subject", ""}, {"TextBody", ""}}));
}

TEST_F(MailTest, EveryOtherAnswerOfPostmarkIsAFailureWithAnErrorLine) {
  struct Case {
    const char* what;
    std::string behaviour;
    std::string to;
    double timeoutMs = 30000;
  };
  // The first case keeps the server on "ok" and fails through its address; the others use a good
  // address and change the server. Only the last shortens the timeout, to 200 ms against a reply
  // slowed by 2000.
  for (const Case& c :
       {Case{"refused address", "ok", "not an address"}, Case{"server error", "500", "a@example.org"},
        Case{"not Postmark's answer", "invalid", "a@example.org"},
        Case{"cut short", "truncated", "a@example.org"}, Case{"dropped connection", "drop", "a@example.org"},
        Case{"no answer in time", "slow:2000", "a@example.org", 200}}) {
    // Without this, the failure line of the case before would satisfy sendAndWait before the new
    // answer came.
    log.clear();
    ASSERT_TRUE(standIn.setBehaviour("postmark", c.behaviour)) << c.what;
    ASSERT_TRUE(sendAndWait(c.to, {.subjectLine = "Hi", .msg = "Hello", .timeoutMs = c.timeoutMs})) << c.what;
    EXPECT_FALSE(log.contains("Success")) << c.what;
    EXPECT_TRUE(log.contains("ERROR: kpUtil.sendEmail() failed")) << c.what;
  }
  // Nothing is expected to listen on port 1, so the connection itself fails. That must be logged
  // as a network error as well as ending the wait.
  useServers("http://127.0.0.1:1", standIn.baseURL("mailchimp"));
  log.clear();
  ASSERT_TRUE(sendAndWait("a@example.org"));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.sendEmail() Network error"));
}

TEST_F(MailTest, SubscribingPostsKeyListAndAddressAndASecondTimeIsAlreadySubscribed) {
  const Subscribed first = subscribe("kid.parent+news@example.org");
  EXPECT_TRUE(first.success);
  EXPECT_EQ(first.message, std::nullopt);
  const auto requests = standIn.requests("mailchimp");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["path"], "/2.0/lists/subscribe.json");
  EXPECT_EQ(requests[0]["headers"]["Content-Type"], "application/json");
  EXPECT_EQ(requests[0]["headers"]["Accept-Language"], "en-US");
  EXPECT_EQ(requests[0]["headers"]["Accept"], "application/json");
  EXPECT_EQ(
      nlohmann::json::parse(requests[0]["body"].get<std::string>()),
      (nlohmann::json{
          {"apikey", kApiKey}, {"id", "abcdef0123"}, {"email", {{"email", "kid.parent+news@example.org"}}}}));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.subscribeToEmailList() for: kid.parent+news@example.org"));

  const Subscribed again = subscribe("kid.parent+news@example.org");
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.message, "\"kid.parent+news@example.org\" is already subscribed to our mailing list.");
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.subscribeToEmailList() error status: 500 "));
}

TEST_F(MailTest, EveryOtherAnswerOfMailChimpIsAFailureWithItsMessageWhenItHasOne) {
  struct Case {
    const char* what;
    std::string behaviour;
    std::string email;
    std::optional<std::string> message;
    double timeoutMs = 30000;
  };
  // The message has three sources: the server's own text for a refused address, none when the
  // reply is a bare error or can't be read, and "No network available" when no reply arrives,
  // whether dropped or timed out. Each case has its own address, so none can fail as already
  // subscribed.
  for (const Case& c :
       {Case{"refused address", "ok", "two@@example.org", "An email address must contain a single @"},
        Case{"server error", "500", "b@example.org", std::nullopt},
        Case{"not MailChimp's answer", "invalid", "c@example.org", std::nullopt},
        Case{"cut short", "truncated", "d@example.org", std::nullopt},
        Case{"dropped connection", "drop", "e@example.org", "No network available"},
        Case{"no answer in time", "slow:2000", "f@example.org", "No network available", 200}}) {
    ASSERT_TRUE(standIn.setBehaviour("mailchimp", c.behaviour)) << c.what;
    const Subscribed result = subscribe(c.email, {.timeoutMs = c.timeoutMs});
    EXPECT_FALSE(result.success) << c.what;
    EXPECT_EQ(result.message, c.message) << c.what;
  }
}

TEST(IsValidEmail, TheFormOfATypedAddress) {
  platform::DeviceRuntime rt;
  // A host without a dot passes, and the part before the @ may hold dots, plus, percent,
  // underscore and hyphen.
  for (const char* good : {"first.last+tag@example.org", "a_b-c%d@host", "x@sub.domain-name.com"})
    EXPECT_TRUE(KPUtil::isValidEmail(std::string(good))) << good;
  // A missing value, an empty one and the prompt text left in the field are all refused. An
  // underscore is refused after the @ though allowed before it, and so is a letter outside ASCII,
  // here the two UTF-8 bytes of an accented e.
  for (const std::optional<std::string>& bad :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>(KPUtil::kEmailTextPrompt), std::optional<std::string>("no.at.sign"),
        std::optional<std::string>("@example.org"), std::optional<std::string>("user@"),
        std::optional<std::string>("first last@example.org"),
        std::optional<std::string>("user@under_score.org"),
        std::optional<std::string>("user@two@example.org"),
        std::optional<std::string>("us\xC3\xA9r@example.org")})
    EXPECT_FALSE(KPUtil::isValidEmail(bad)) << bad.value_or("<none>");
}

}  // namespace
