/*
 * Checks the requests to the app's servers and the download queue, using a local server that can
 * be told to fail, stall or answer slowly. The request tests compare what was logged with the
 * device's identity and count the callbacks. The queue tests add files, let a recorder collect the
 * ended transfers and then compare the order of requests, the servers used and the files on disk.
 * Failures move the queue on to another content server, so the order of transfers within a test
 * matters. The last two tests check file names and need no server.
 */
#include "CMN/ServerUtil.h"

#include <chrono>

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SafeFileName.h"
#include "OnlineTest.h"

namespace {

namespace ServerUtil = CMN::ServerUtil;
using cmn::testing::fieldsOf;
using Fields = std::vector<std::pair<std::string, std::string>>;
using platform::network::NetworkEvent;

class ServerUtilTest : public cmn::testing::OnlineTest {
 protected:
  // Nine archives, two more than may run at once, each with its own content so that a mixed-up
  // file would show. A name outside this list makes the content server fail the request.
  ServerUtilTest() {
    platform::files::makeFolders(files.file("assets"));
    for (const char* name : {"a.zip", "b.zip", "c.zip", "d.zip", "e.zip", "f.zip", "g.zip", "h.zip", "i.zip"})
      platform::files::writeText(files.file(std::string("assets/") + name), std::string("bytes of ") + name);
    platform::files::writeText(files.file("assets/list.json"), R"({"items":[1,2]})");
    rt.device().localeLanguage = "en";
  }
  // The clock's whole seconds, written the way the usage log sends its time stamp.
  std::string timeText() { return platform::json::numberToText(std::floor(rt.unixSeconds())); }
};

TEST_F(ServerUtilTest, EachRemoteRequestSendsItsFieldsInOrderEncodedOnceWithNoCache) {
  ServerUtil::checkLatestVersion([](auto) {});
  ServerUtil::logUsage("Tar Download - Start", {"a b", "x&y=z"});
  ServerUtil::registerDevicePushMsg("reg/ID+1=2", [](bool) {});
  ServerUtil::logErrorMessage("ERROR: a&b=c \xC3\xBC", "");
  // The four requests run side by side and may be logged in any order, so each is looked up by its
  // path below.
  const auto logged = awaitRequests(4, "remote");
  ASSERT_EQ(logged.size(), 4u);
  struct Expected {
    const char* path;
    Fields fields;
  };
  const std::string id = "dev id/1", app = "com.example.morglet", model = "Pixel 7 Pro+";
  // Fields are lists of pairs because order counts and a name may repeat: two tags give two "tags"
  // fields, which a map would fold into one. An empty stack trace is still sent as a field.
  const std::vector<Expected> expected = {
      {"/checkLatestVersion",
       {{"deviceID", id},
        {"appID", app},
        {"platform", "Android"},
        {"model", model},
        {"store", "Google"},
        {"version", "1.02"}}},
      {"/usagelog/record",
       {{"deviceID", id},
        {"appID", app},
        {"timeStamp", timeText()},
        {"platform", "Android"},
        {"model", model},
        {"eventName", "Tar Download - Start"},
        {"tags", "a b"},
        {"tags", "x&y=z"}}},
      {"/pushmessage/registerDevice",
       {{"deviceID", id}, {"appID", app}, {"platform", "Android"}, {"registrationID", "reg/ID+1=2"}}},
      {"/errorlog/record",
       {{"deviceID", id},
        {"appID", app},
        {"platform", "Android"},
        {"model", model},
        {"locale", "en"},
        {"message", "ERROR: a&b=c \xC3\xBC"},
        {"stackTrace", ""},
        {"version", "1.02"},
        {"store", "Google"}}},
  };
  for (const Expected& e : expected) {
    const auto it =
        std::find_if(logged.begin(), logged.end(), [&](const auto& r) { return r["path"] == e.path; });
    ASSERT_NE(it, logged.end()) << e.path;
    EXPECT_EQ((*it)["method"], "GET") << e.path;
    EXPECT_EQ(fieldsOf(*it), e.fields) << e.path;
    EXPECT_EQ((*it)["headers"]["Cache-Control"], "no-cache") << e.path;
  }
  // Gives the raw query. It reads the found request without a check, so it may be used only after
  // the loop above has proved that the path was logged.
  const auto byPath = [&](const char* path) -> std::string {
    return (*std::find_if(logged.begin(), logged.end(),
                          [&](const auto& r) { return r["path"] == path; }))["query"];
  };
  const std::string error = byPath("/errorlog/record");
  EXPECT_NE(error.find("deviceID=dev%20id%2F1&"), std::string::npos) << error;
  // The two UTF-8 bytes of the last letter are encoded one by one as %C3%BC. Ampersand and equals
  // sign are encoded too; raw ones would split the message into further fields.
  EXPECT_NE(error.find("&message=ERROR%3A%20a%26b%3Dc%20%C3%BC&stackTrace=&"), std::string::npos) << error;
  EXPECT_NE(byPath("/pushmessage/registerDevice").find("registrationID=reg%2FID%2B1%3D2"), std::string::npos);
}

// What each answer of the server gives the callers.
struct AnswerCase {
  const char* behaviour;
  int versionCalls;  // the version check's callback is not called on a network error
  bool versionHasValue;
  bool pushRegistered;
  // Whether the JSON file's callback is given a parsed value; that callback comes in every case.
  bool jsonHasValue;
};

TEST_F(ServerUtilTest, EveryKindOfAnswerEndsInTheCallbackAsTheServerMeantIt) {
  const std::vector<AnswerCase> cases = {
      {"ok", 1, true, true, true},         {"500", 1, false, false, false},
      {"drop", 0, false, false, false},    {kHang, 0, false, false, false},
      {"invalid", 1, false, false, false}, {"truncated", 1, false, false, false},
  };
  for (const AnswerCase& c : cases) {
    standIn.setBehaviour("remote", c.behaviour);
    // The JSON file is asked of a content server, not of the remote one, so both have to misbehave
    // alike.
    standIn.setBehaviour("content2", c.behaviour);
    int versionCalls = 0, pushCalls = 0, jsonCalls = 0;
    std::optional<ServerUtil::LatestVersion> version;
    // Starts as the opposite of a failure, so false can come only from the callback.
    bool registered = true;
    std::optional<platform::json::Value> json;
    ServerUtil::checkLatestVersion([&](auto v) { ++versionCalls, version = v; });
    ServerUtil::registerDevicePushMsg("reg", [&](bool ok) { ++pushCalls, registered = ok; });
    ServerUtil::getJSONFile("assets/list.json", [&](auto j) { ++jsonCalls, json = j; });
    // Waits for the two callbacks that must come. The version check's may stay away, so settle()
    // gives it its chance before it is counted.
    EXPECT_TRUE(pumpUntil([&] { return pushCalls == 1 && jsonCalls == 1; })) << c.behaviour;
    settle();
    EXPECT_EQ(versionCalls, c.versionCalls) << c.behaviour;
    EXPECT_EQ(version.has_value(), c.versionHasValue) << c.behaviour;
    EXPECT_EQ(registered, c.pushRegistered) << c.behaviour;
    EXPECT_EQ(json.has_value(), c.jsonHasValue) << c.behaviour;
    if (version) {
      EXPECT_EQ(version->latestVersion, 1.02);
    }
    if (json) {
      EXPECT_EQ((*json)["items"].size(), 2u);
    }
  }
  // The log is not cleared between cases, so these lines may stem from any of them; the stall line
  // comes from the hanging one.
  EXPECT_TRUE(log.contains("DEBUG: checkLatestVersionResponse: Network error"));
  EXPECT_TRUE(log.contains("ERROR: registerDevicePushMsgResponse: Bad JSON returned"));
  EXPECT_TRUE(log.contains("network: 127.0.0.1: stalled: no data for 1000 ms"));
}

TEST_F(ServerUtilTest, TwoJsonFetchesInARowAnswerTheLaterCallback) {
  int first = 0, second = 0;
  ServerUtil::getJSONFile("assets/list.json", [&](auto) { ++first; });
  ServerUtil::getJSONFile("assets/list.json", [&](auto) { ++second; });
  // JSON fetches share one callback, and the later call replaces it before either answer arrives.
  // Both answers therefore count for the second and none for the first.
  EXPECT_TRUE(pumpUntil([&] { return second == 2; }));
  EXPECT_EQ(first, 0);
}

TEST_F(ServerUtilTest, AFailingErrorReportIsADebugLineAndNeverAnotherReport) {
  for (const char* behaviour : {"500", "drop", kHang, "invalid"}) {
    standIn.clearLog();
    standIn.setBehaviour("remote", behaviour);
    // Logging an error sends a report. If the report's own failure were logged as an error too, it
    // would send the next report, and so on without end.
    CMN::KPUtil::logError("something broke");
    awaitRequests(1, "remote");
    settle();
    // Counted after settling, so a second report caused by the first would have arrived.
    EXPECT_EQ(standIn.requests("remote").size(), 1u) << behaviour << " " << standIn.requests().back().dump();
  }
  EXPECT_TRUE(log.contains("DEBUG: serverUtil.logErrorMessage() the report did not reach the server"));
  // One for each of the four behaviours; the failures of the reports add none.
  EXPECT_EQ(log.count("ERROR: "), 4);
}

TEST_F(ServerUtilTest, WithoutAnyServerAddressNothingIsSentAndCallersHearAFailure) {
  // An address is set first and then replaced by an empty table, so the test also shows that
  // nothing of the earlier table stays in force.
  CMN::overrideServerAddresses({{"remote", "http://127.0.0.1:1/x"}});
  CMN::overrideServerAddresses(nlohmann::json::object());  // and the resources name no server either
  bool registered = true;
  // Starts with a value, so its absence afterwards proves that the callback ran and reported the
  // failure.
  std::optional<platform::json::Value> json = platform::json::Value(1);
  ServerUtil::registerDevicePushMsg("reg", [&](bool ok) { registered = ok; });
  ServerUtil::getJSONFile("assets/list.json", [&](auto j) { json = j; });
  ServerUtil::logErrorMessage("nowhere to go", "");
  rt.advance(50);
  EXPECT_FALSE(registered);
  EXPECT_FALSE(json.has_value());
  settle();
  EXPECT_TRUE(standIn.requests().empty());
}

TEST_F(ServerUtilTest, TheLoopNeverWaitsForTheNetwork) {
  standIn.setBehaviour("remote", "slow:1000");
  // Real time, not the kit's clock. The answers take 1000 ms, so a loop that waited for even one
  // of them would overrun the 500 ms limit.
  const auto before = std::chrono::steady_clock::now();
  ServerUtil::checkLatestVersion([](auto) {});
  ServerUtil::logUsage("event");
  for (int i = 0; i < 10; ++i) rt.advance(16);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
}

// Download queue and content servers.

struct Finished {
  // The last part of the address, so the name on the server and not a local name given for the
  // file.
  std::string file;
  NetworkEvent event;
  CMN::KPUtil::FileDir dir;
};

class DownloadQueueTest : public ServerUtilTest {
 protected:
  // Notes ended transfers, failed ones included, and passes over other phases. It captures the
  // fixture, so it must not be called after the test.
  ServerUtil::DownloadCallback recorder() {
    return [this](const NetworkEvent& e, const CMN::KPUtil::FileDir& dir) {
      // From ".../assets/a.zip" everything behind the last slash is kept, here "a.zip".
      if (e.phase == "ended") finished.push_back({e.url.substr(e.url.rfind('/') + 1), e, dir});
    };
  }
  // Counts everything collected since the list was last cleared, not just new arrivals.
  bool awaitFinished(std::size_t n) {
    return pumpUntil([&] { return finished.size() >= n; });
  }
  std::vector<std::string> servedBy(const std::string& service) {
    std::vector<std::string> paths;
    for (const auto& r : standIn.requests(service)) paths.push_back(r["path"]);
    return paths;
  }
  // Joins service and path, as in "content2/assets/a.zip", over all services, so a request to an
  // unexpected one would spoil the comparison too.
  std::vector<std::string> contentOrder() {
    std::vector<std::string> order;
    for (const auto& r : standIn.requests())
      order.push_back(std::string(r["service"]) + std::string(r["path"]));
    return order;
  }

  // In the order in which the transfers ended.
  std::vector<Finished> finished;
};

TEST_F(DownloadQueueTest, AFileArrivesWholeIntoItsFolderThroughThePlainRequest) {
  ASSERT_TRUE(ServerUtil::addToDownloadQueue("a.zip", 1, recorder(), {.localFileName = "local-a.zip"}));
  ASSERT_TRUE(awaitFinished(1));
  EXPECT_FALSE(finished[0].event.isError);
  // The server's name is used for the request and the local name for the stored file.
  EXPECT_EQ(platform::files::readText(documentsPath("local-a.zip")), "bytes of a.zip");
  // Without a folder in the options the file goes to the documents folder, and the callback is
  // told so.
  EXPECT_EQ(std::get<platform::Directory>(finished[0].dir), platform::Directory::documents);
  const auto request = standIn.requests("content2").at(0);
  EXPECT_EQ(request["path"], "/assets/a.zip");
  // Unlike the requests to the remote server, a download does not ask for an uncached answer.
  EXPECT_FALSE(request["headers"].contains("Cache-Control"));
  EXPECT_TRUE(ServerUtil::downloadQueue().empty());
}

TEST_F(DownloadQueueTest, AFailedTransferLeavesNoFileKeepsTheOldOneAndMovesToTheNextServerInOrder) {
  // A failed download must not replace or remove a file that is already there.
  platform::files::writeText(documentsPath("a.zip"), "old");
  struct Case {
    const char* behaviour;
    std::vector<std::string> order;  // the index goes on from where the case before left it
  };
  // Each failure switches between the two servers. The first case starts on content2 and its three
  // failures lead to content1, content2 and content1 again, so the second case begins on content1.
  // The order of the cases is therefore part of the expectation.
  for (const auto& [behaviour, order] :
       {Case{"drop", {"content2/assets/a.zip", "content1/assets/b.zip", "content2/assets/c.zip"}},
        Case{"500", {"content1/assets/a.zip", "content2/assets/b.zip", "content1/assets/c.zip"}}}) {
    finished.clear();
    standIn.clearLog();
    standIn.setBehaviour("content2", behaviour);
    standIn.setBehaviour("content1", behaviour);
    for (const char* file : {"a.zip", "b.zip", "c.zip"}) {
      ASSERT_TRUE(ServerUtil::addToDownloadQueue(file, 1, recorder()));
      // Waits after each file, so the next one starts only when the failure before it has moved
      // the server index.
      ASSERT_TRUE(awaitFinished(finished.size() + 1)) << file;
    }
    for (const auto& f : finished) EXPECT_TRUE(f.event.isError) << behaviour << " " << f.file;
    EXPECT_EQ(contentOrder(), order) << behaviour;
    EXPECT_EQ(platform::files::readText(documentsPath("a.zip")), "old") << behaviour;
    EXPECT_FALSE(platform::files::exists(documentsPath("b.zip"))) << behaviour;
    // The whole folder is listed, so a leftover partial file under any name would be noticed.
    EXPECT_EQ(platform::files::list(rt.files().root(platform::Directory::documents)),
              std::vector<std::string>{"a.zip"})
        << behaviour;
  }
}

TEST_F(DownloadQueueTest, TheChinaListIsUsedForADeviceInChinaFromTheFirstRequestOn) {
  // Set before the first download, which must already go to the list for China.
  rt.device().localeCountry = "CN";
  ASSERT_TRUE(ServerUtil::addToDownloadQueue("a.zip", 1, recorder()));
  ASSERT_TRUE(awaitFinished(1));
  EXPECT_EQ(servedBy("cdn"), std::vector<std::string>{"/assets/a.zip"});
}

TEST_F(DownloadQueueTest, HigherPrioritiesStartFirstAndEqualOnesInArrivalOrderOneAtATimeOnAndroid) {
  // This switch lowers the limit to one transfer at a time.
  CMN::globals().kIsOnAndroid = true;
  // Keeps the first transfer running while the others are added, so that they really have to wait.
  standIn.setBehaviour("content2", "slow:100");
  ServerUtil::addToDownloadQueue("a.zip", 3, recorder());
  ServerUtil::addToDownloadQueue("b.zip", 3, recorder());
  ServerUtil::addToDownloadQueue("c.zip", 4, recorder());
  ServerUtil::addToDownloadQueue("d.zip", 3, recorder());
  std::vector<std::string> ids;
  for (const auto& q : ServerUtil::downloadQueue()) ids.push_back(q.id + ":" + q.status);
  // The first file starts at once because nothing else is running, and the later one with priority
  // 4 does not interrupt it. That one does pass the two waiting with 3, which keep their order of
  // arrival.
  EXPECT_EQ(ids,
            (std::vector<std::string>{"a.zip:downloading", "c.zip:queued", "b.zip:queued", "d.zip:queued"}));
  // A name is refused while it is running or waiting, even with a higher priority, and the refused
  // call does not change the place of the waiting one.
  EXPECT_FALSE(ServerUtil::addToDownloadQueue("a.zip", 9, recorder())) << "already downloading";
  EXPECT_FALSE(ServerUtil::addToDownloadQueue("d.zip", 9, recorder())) << "already waiting";
  ASSERT_TRUE(awaitFinished(4));
  EXPECT_EQ(servedBy("content2"),
            (std::vector<std::string>{"/assets/a.zip", "/assets/c.zip", "/assets/b.zip", "/assets/d.zip"}));
  // Measured by the server, so it holds for the real transfers and not just for the queue's own
  // status.
  EXPECT_EQ(standIn.counts("content2")["maxInFlight"], 1);
  EXPECT_TRUE(ServerUtil::addToDownloadQueue("a.zip", 1, recorder())) << "ended, so it can come again";
}

TEST_F(DownloadQueueTest, AtMostSevenRunAtOnceElsewhereAndTheQueueGoesOnAfterAFailure) {
  CMN::globals().kIsOnAndroid = false;
  standIn.setBehaviour("content2", "slow:300");
  for (const char* file : {"a.zip", "b.zip", "c.zip", "d.zip", "e.zip", "f.zip", "g.zip", "h.zip", "i.zip"})
    ServerUtil::addToDownloadQueue(file, 1, recorder());
  const auto queue = ServerUtil::downloadQueue();
  // Nine were added and seven may run, which leaves two waiting. The slow answers make sure none
  // has ended when the queue is copied.
  EXPECT_EQ(
      std::count_if(queue.begin(), queue.end(), [](const auto& q) { return q.status == "downloading"; }), 7);
  ASSERT_TRUE(awaitFinished(9));
  EXPECT_EQ(standIn.counts("content2")["maxInFlight"], 7);
  for (const auto& f : finished) EXPECT_FALSE(f.event.isError) << f.file << " " << f.event.status;

  // One that fails (a file the server lacks): the next waiting one starts all the same, still on the
  // server it was started for, and the one after it on the next server.
  finished.clear();
  standIn.clearLog();
  // Brings back normal answers for the second half, where only the missing file is to fail.
  standIn.reset();
  // One at a time, so the transfers end in the order they were added and the results can be
  // checked by index.
  CMN::globals().kIsOnAndroid = true;
  for (const char* file : {"missing.zip", "b.zip", "c.zip"})
    ServerUtil::addToDownloadQueue(file, 1, recorder());
  ASSERT_TRUE(awaitFinished(3));
  EXPECT_TRUE(finished[0].event.isError);
  EXPECT_FALSE(finished[1].event.isError);
  EXPECT_FALSE(finished[2].event.isError);
  EXPECT_EQ(contentOrder(), (std::vector<std::string>{"content2/assets/missing.zip", "content2/assets/b.zip",
                                                      "content1/assets/c.zip"}));
}

TEST_F(DownloadQueueTest, ProgressEventsOnlyWhenAskedAndTheExternalFolderIsRedirectedToTheCaches) {
  CMN::globals().kAndroidExternalFilesDir = "/sdcard/Android/data/files";
  std::vector<std::string> phases;
  // Takes the folder named to the callback, which is compared with the place where the file really
  // lands.
  CMN::KPUtil::FileDir told;
  ServerUtil::addToDownloadQueue("a.zip", 1,
                                 [&](const NetworkEvent& e, const CMN::KPUtil::FileDir& dir) {
                                   phases.push_back(e.phase);
                                   // The callback is told the folder that was asked for, though
                                   // the file is written to the caches.
                                   told = dir;
                                 },
                                 {.assetDir = CMN::KPUtil::FileDir(std::string("/sdcard/Android/data/files")),
                                  .wantProgressEvent = true});
  // Asks for no progress events, and its recorder collects one ended transfer beside the other's
  // several phases.
  ServerUtil::addToDownloadQueue("b.zip", 1, recorder());
  // Both must have ended before the test returns, since the first callback writes to local
  // variables.
  ASSERT_TRUE(pumpUntil([&] { return !phases.empty() && phases.back() == "ended" && finished.size() == 1; }));
  EXPECT_EQ(phases.front(), "began");
  EXPECT_EQ(std::get<std::string>(told), "/sdcard/Android/data/files");
  EXPECT_TRUE(platform::files::exists(*rt.files().pathForFile("a.zip", platform::Directory::caches)));
  EXPECT_TRUE(log.contains("redirecting SD Card dir to Cache dir for file: a.zip"));
}

TEST_F(DownloadQueueTest, NamesThatAreNotOnePlainFileNameAreRefused) {
  for (const char* name : {"../x.zip", "a/b.zip", ".hidden.zip", "a\\b.zip", ""}) {
    // The name to fetch and the name to store under follow the same rule. An empty local name is
    // refused and does not fall back to the name on the server.
    EXPECT_FALSE(ServerUtil::addToDownloadQueue(name, 1, recorder())) << name;
    EXPECT_FALSE(ServerUtil::addToDownloadQueue("a.zip", 1, recorder(), {.localFileName = name})) << name;
  }
  // The resource folder is no place for a download, even under a good name.
  EXPECT_FALSE(
      ServerUtil::addToDownloadQueue("a.zip", 1, recorder(), {.assetDir = platform::Directory::resource}));
  // A refused name leaves no entry behind, and after settling the server has seen no request.
  EXPECT_TRUE(ServerUtil::downloadQueue().empty());
  settle();
  EXPECT_TRUE(standIn.requests("content2").empty());
}

TEST(SafeFileName, OnlyOnePlainBoundedPathComponentIsSafe) {
  using CMN::KPUtil::isSafeFileName;
  // Spaces, the at sign and dots inside a name are fine; two dots matter only when they are the
  // whole name or a path step.
  for (const char* safe : {"pack.zip", "pack@2x_de.zip", "MarketingImages_news 1.png", "a..b.zip"})
    EXPECT_TRUE(isSafeFileName(safe)) << safe;
  // The name with a zero byte is given its length of 3, as it would otherwise end at that byte and
  // turn into a harmless "a". The last one is refused for its 201 characters alone.
  for (const std::string& unsafe : {std::string(""), std::string("."), std::string(".."), std::string("../a"),
                                    std::string("a/b"), std::string("a\\b"), std::string(".env"),
                                    std::string("a\nb"), std::string("a\0b", 3), std::string(201, 'x')})
    EXPECT_FALSE(isSafeFileName(unsafe)) << unsafe;
}

TEST(DownloadAssetID, TheFileNameComesFromTheLastSegmentOrTheAssetIDField) {
  using ServerUtil::parseURLParamsForDownloadAssetID;
  EXPECT_EQ(parseURLParamsForDownloadAssetID("http://h.test/assets/pack@2x.zip"), "pack@2x.zip");
  // Here the last segment, "download", names no file, so the field in the query does.
  EXPECT_EQ(parseURLParamsForDownloadAssetID("http://h.test/download?assetID=story1.zip"), "story1.zip");
  // Without a file name in either place there is no ID, and a query with other fields does not
  // change that.
  EXPECT_EQ(parseURLParamsForDownloadAssetID("http://h.test/readme"), std::nullopt);
  EXPECT_EQ(parseURLParamsForDownloadAssetID("http://h.test/readme?x=1"), std::nullopt);
  EXPECT_EQ(parseURLParamsForDownloadAssetID("a.zi"), std::nullopt);
}

}  // namespace
