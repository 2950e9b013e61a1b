#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/StandIn.h"

namespace {

using support::StandIn;

// The read timeout bounds how long a test can hang on an answer that never comes; it has to stay
// well above the longest slow mode used here, 200 ms.
httplib::Client clientOf(const StandIn& standIn) {
  httplib::Client client("127.0.0.1", standIn.port());
  client.set_read_timeout(5, 0);
  return client;
}

TEST(StandIn, LogsEveryRequestAsSentAndPrefixedByItsService) {
  StandIn standIn;
  ASSERT_TRUE(standIn.running());
  auto client = clientOf(standIn);
  // The query mixes encoded and plain separators on purpose. The log must keep it as sent, yet
  // split it into fields before decoding: %26 becomes an & inside the message, "ERROR: x&y", and
  // does not start a fourth field.
  const auto res = client.Post("/remote/errorlog/record?deviceID=a%20b&message=ERROR%3A%20x%26y&stackTrace=",
                               {{"Cache-Control", "no-cache"}}, "payload", "text/plain");
  client.Get("/nowhere/at/all");
  ASSERT_TRUE(res);
  const auto logged = standIn.requests("remote");
  // An ASSERT, because the checks below index the first entry.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(res->status, 404) << "the remote server takes GET only";
  EXPECT_EQ(logged[0]["method"], "POST");
  EXPECT_EQ(logged[0]["path"], "/errorlog/record");
  EXPECT_EQ(logged[0]["query"], "deviceID=a%20b&message=ERROR%3A%20x%26y&stackTrace=");
  // Pairs in an array, not an object, so the order sent is part of the check, and stackTrace must
  // appear though its value is empty.
  EXPECT_EQ(logged[0]["fields"],
            nlohmann::json::parse(R"([["deviceID","a b"],["message","ERROR: x&y"],["stackTrace",""]])"));
  EXPECT_EQ(logged[0]["headers"]["Cache-Control"], "no-cache");
  // httplib's server can add this header to a request by itself; the client never sent it, so the
  // log must leave it out.
  EXPECT_FALSE(logged[0]["headers"].contains("REMOTE_ADDR"));
  EXPECT_EQ(logged[0]["body"], "payload");
  EXPECT_EQ(standIn.requests("unknown").at(0)["path"], "/nowhere/at/all");
  standIn.clearLog();
  EXPECT_TRUE(standIn.requests().empty());
}

TEST(StandIn, EachBehaviourChangesTheAnswerAndTheRequestIsLoggedAllTheSame) {
  StandIn standIn({.behaviours = {"remote=truncated"}});
  auto client = clientOf(standIn);
  const auto truncated = client.Get("/remote/checkLatestVersion");
  ASSERT_TRUE(truncated);
  // With exceptions turned off, parse returns a discarded value for the cut-off JSON.
  EXPECT_TRUE(nlohmann::json::parse(truncated->body, nullptr, false).is_discarded());

  // When answered is false there is no response, so status and bodyStart are not looked at.
  struct Case {
    const char* mode;
    bool answered;
    int status;
    const char* bodyStart;
  };
  // Each mode replaces the one before on the same running server, so the slow case, coming after
  // drop, also shows that the service answers again.
  for (const Case& c : {Case{"ok", true, 200, "{\"success\":true"}, Case{"500", true, 500, "Internal"},
                        Case{"invalid", true, 200, "<html>"}, Case{"drop", false, 0, ""},
                        Case{"slow:200", true, 200, "{\"success\":true"}}) {
    ASSERT_TRUE(standIn.setBehaviour("remote", c.mode)) << c.mode;
    const auto before = std::chrono::steady_clock::now();
    const auto res = client.Get("/remote/usagelog/record");
    EXPECT_EQ(static_cast<bool>(res), c.answered) << c.mode;
    if (res) {
      EXPECT_EQ(res->status, c.status) << c.mode;
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(res->body.rfind(c.bodyStart, 0), 0u) << c.mode << ": " << res->body;
    }
    if (std::string(c.mode) == "slow:200") {
      // Only a lower bound is checked, as an upper one would depend on how busy the machine is.
      EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
    }
  }
  EXPECT_FALSE(standIn.setBehaviour("remote", "sometimes"));
  // One truncated request plus the five of the loop, the dropped one included.
  EXPECT_EQ(standIn.requests("remote").size(), 6u);
  EXPECT_EQ(standIn.counts("remote")["requests"], 6);
}

TEST(StandIn, ContentServersServeTheFilesFolderAndNothingOutsideIt) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto files = std::filesystem::temp_directory_path() / ("standin-files-" + std::to_string(getpid()));
  std::filesystem::create_directories(files / "assets");
  // The temporary stream closes at the end of the statement, so the bytes are written before any
  // request asks for them.
  std::ofstream(files / "assets" / "pack.zip") << "zip bytes";
  std::ofstream(files / ".hidden") << "secret";
  StandIn standIn({.behaviours = {"content2=500"}, .filesDir = files.string()});
  auto client = clientOf(standIn);
  EXPECT_EQ(client.Get("/content1/assets/pack.zip")->body, "zip bytes");
  EXPECT_EQ(client.Get("/cdn/assets/pack.zip")->body, "zip bytes");
  // The same file is served by content1 above, so the 500 comes from the behaviour of content2
  // alone.
  EXPECT_EQ(client.Get("/content2/assets/pack.zip")->status, 500);
  EXPECT_EQ(client.Get("/content1/assets/none.zip")->status, 404);
  EXPECT_EQ(client.Get("/content1/.hidden")->status, 404);
  // Decoded, this is assets/../.hidden, which leads to a file that exists; the 404 therefore means
  // refused, not absent.
  EXPECT_EQ(client.Get("/content1/assets/%2e%2e/.hidden")->status, 404);
  std::filesystem::remove_all(files);
}

TEST(StandIn, ServicesFileNamesEveryBaseAddressInTheContentServersOrder) {
  StandIn standIn;
  std::ifstream in(standIn.servicesFile());
  const auto services = nlohmann::json::parse(in, nullptr, false);
  EXPECT_EQ(services["remote"], standIn.baseURL("remote"));
  // JSON arrays compare in order, so content2 has to come first.
  EXPECT_EQ(services["content"], nlohmann::json({standIn.baseURL("content2"), standIn.baseURL("content1")}));
  EXPECT_EQ(services["chinaContent"].size(), 4u);
  for (const char* name : {"kissMetricsTracking", "flurry", "facebook", "parse", "postmark", "mailChimp"})
    EXPECT_TRUE(services[name].is_string()) << name;
}

// Holds plain pointers, so a string whose c_str() is used as a body must outlive the cases.
struct MailCase {
  const char* what;
  const char* path;
  httplib::Headers headers;
  const char* body;
  int status;
  const char* answer;  // members the answer must hold
};

TEST(StandIn, PostmarkAndMailChimpAnswerAsTheirDocumentationSays) {
  StandIn standIn;
  auto client = clientOf(standIn);
  const httplib::Headers token = {{"X-Postmark-Server-Token", "fake-token"}, {"Accept", "application/json"}};
  const std::string subscribe =
      R"({"apikey":"fakekey-us1","id":"list1","email":{"email":"kid@example.com"}})";
  // The cases run in order and depend on it: "subscribed" puts the address on list1, and "again"
  // sends the same body and must be refused. They use the prefixed path and the bare one in turn,
  // so both must reach the same subscriptions.
  const std::vector<MailCase> cases = {
      {"sent", "/postmark/email", token, R"({"From":"a@example.com","To":"b@example.com","Subject":"Hi"})",
       200, R"({"ErrorCode":0,"Message":"OK","To":"b@example.com"})"},
      {"no token",
       "/postmark/email",
       {},
       R"({"From":"a@example.com","To":"b@example.com"})",
       401,
       R"({"ErrorCode":10})"},
      {"not JSON", "/email", token, "{", 422, R"({"ErrorCode":402})"},
      {"no recipient", "/email", token, R"({"From":"a@example.com"})", 422, R"({"ErrorCode":300})"},
      {"subscribed",
       "/mailchimp/2.0/lists/subscribe.json",
       {},
       subscribe.c_str(),
       200,
       R"({"email":"kid@example.com"})"},
      {"again",
       "/2.0/lists/subscribe.json",
       {},
       subscribe.c_str(),
       500,
       R"({"status":"error","code":214,"name":"List_AlreadySubscribed"})"},
      {"no key",
       "/mailchimp/2.0/lists/subscribe.json",
       {},
       R"({"id":"list1","email":{"email":"a@b.c"}})",
       500,
       R"({"status":"error","code":104,"name":"Invalid_ApiKey"})"},
      {"bad address",
       "/mailchimp/2.0/lists/subscribe.json",
       {},
       R"({"apikey":"k-us1","id":"l","email":{"email":"nobody"}})",
       500,
       R"({"status":"error","code":-100,"name":"ValidationError"})"},
  };
  for (const MailCase& c : cases) {
    const auto res = client.Post(c.path, c.headers, c.body, "application/json");
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what;
    const auto answer = nlohmann::json::parse(res->body, nullptr, false);
    const auto expected = nlohmann::json::parse(c.answer);
    // Only the members named in the case are compared; an answer may hold more.
    for (const auto& [name, value] : expected.items())
      EXPECT_EQ(answer[name], value) << c.what << " " << name;
  }
  // These two are checked by type alone, apart from the table, which compares exact values.
  const auto sent =
      nlohmann::json::parse(client.Post("/email", token, cases[0].body, "application/json")->body);
  EXPECT_TRUE(sent["MessageID"].is_string());
  EXPECT_TRUE(sent["SubmittedAt"].is_string());
  // The address is already on list1, so a different list is needed to get a member back instead of
  // the error for a repeated subscription.
  const auto member = nlohmann::json::parse(
      client
          .Post("/2.0/lists/subscribe.json",
                subscribe.substr(0, 0) +
                    R"({"apikey":"k-us1","id":"list2","email":{"email":"kid@example.com"}})",
                "application/json")
          ->body);
  EXPECT_TRUE(member["euid"].is_string());
  EXPECT_TRUE(member["leid"].is_string());
}

}  // namespace
