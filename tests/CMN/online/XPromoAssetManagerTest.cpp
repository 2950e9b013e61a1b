#include "CMN/XPromoAssetManager.h"

#include <gmock/gmock.h>

#include <string>
#include <tuple>
#include <vector>

#include "OnlineTest.h"
#include "support/ZipFixture.h"

namespace {

using platform::Directory;
using platform::json::Value;
namespace XPromo = CMN::XPromoAssetManager;

constexpr const char* kFile = "XPromo_iOSAppStore.json";

class XPromoAssetManagerTest : public cmn::testing::OnlineTest {
 protected:
  // The market Apple goes with the file name in kFile, and 42 is the id by which the filter test's
  // own record is recognised.
  XPromoAssetManagerTest() {
    platform::files::makeFolders(served("assets"));
    CMN::globals().kAppMarket = "Apple";
    CMN::globals().kAppID = 42.0;
  }
  std::string served(const std::string& name) const { return files.file(name); }
  std::string cached(const std::string& name) { return *rt.files().pathForFile(name, Directory::caches); }

  // The server's cross-promotion file of this version, with its image archive.
  void serve(int version, const std::vector<support::ZipEntry>& images = {{"icon.png", "png"}},
             Value apps = Value::array({{{"appID", 10}, {"appIcon", "icon.png"}}})) {
    support::makeZip(served("assets/images.zip"), images);
    platform::files::writeText(
        served(std::string("assets/") + kFile),
        Value({{"version", version}, {"imageZipFile", "images.zip"}, {"appList", apps}}).dump());
  }
  void cache(int version) {
    platform::files::writeText(cached(kFile),
                               Value({{"version", version}, {"appList", Value::array()}}).dump());
  }

  // Every answer the callback got, once the loop has settled.
  std::vector<std::optional<Value>> getXPromo(bool waitForAnswer = true) {
    std::vector<std::optional<Value>> answers;
    XPromo::getXPromo([&answers](std::optional<Value> data) { answers.push_back(std::move(data)); });
    // Without the wait the loop does not turn here, so an answer in the vector shows that the
    // callback ran inside the call.
    if (waitForAnswer) pumpUntil([&] { return !answers.empty(); });
    return answers;
  }
  int versionOfCache() {
    const auto data = platform::json::decode(platform::files::readText(cached(kFile)).value_or(""));
    return data ? data->value("version", -1) : -1;
  }
  // Until the stand-in has answered `count` requests and the loop has had time to handle them.
  void settleAfter(std::size_t count) {
    // The count is a total since the test began, not since the last call. Settling afterwards
    // gives surplus requests time to show up, so a later exact count can catch them.
    pumpUntil([&] { return contentRequests() >= count; });
    settle();
  }
  std::size_t contentRequests() const {
    return standIn.requests("content1").size() + standIn.requests("content2").size();
  }
};

TEST_F(XPromoAssetManagerTest, WithoutACacheTheFileAndItsImagesAreFetchedAndFiltered) {
  // Number 7 is barred by dontPromote, 9 and 11 have no plain file name as icon, and the text ids
  // "8" and "42" fall out with the bare text. That leaves the numbers 8 and 10, while 42 moves to
  // currentApp even though its icon is a path.
  serve(3, {{"icon.png", "png"}, {"feature.png", "png"}},
        Value::parse(R"([{"appID": 42, "appIcon": "../own.png", "dontPromote": [7, "8"]},
                         {"appID": 7, "appIcon": "icon.png"}, {"appID": 8, "appIcon": "icon.png"},
                         {"appID": "8", "appIcon": "icon.png"}, {"appID": 9, "appIcon": "../../escape.png"},
                         {"appID": 11, "appIcon": ["not", "a", "name"]}, "not a record",
                         {"appID": "42", "appIcon": "icon.png"}, {"appID": 10, "appIcon": "icon.png"}])"));
  const auto answers = getXPromo();
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0]);
  std::vector<Value> ids;
  for (const auto& app : (*answers[0])["appList"]) ids.push_back(app["appID"]);
  EXPECT_EQ(ids, (std::vector<Value>{8, 10}))
      << "a text in dontPromote is no number, and a bad entry goes alone";
  EXPECT_EQ((*answers[0])["currentApp"]["appID"], 42);
  EXPECT_TRUE(
      log.contains("ERROR: XPromoAssetManager: dropped the entry of app 9 from appList: it is not a record "
                   "with a plain appIcon file name"));
  // No entry names feature.png, so its presence shows that unpacking is not limited to the listed
  // icons.
  EXPECT_EQ(platform::files::readText(cached("feature.png")), "png");
  EXPECT_EQ(versionOfCache(), 3);
  EXPECT_FALSE(platform::files::exists(cached(std::string(kFile) + "-new")));
  EXPECT_FALSE(platform::files::exists(cached("images.zip")));
}

TEST_F(XPromoAssetManagerTest, CachedDataIsHandedOverAtOnceAndRefreshedOnlyForANewerVersion) {
  cache(2);
  serve(2);
  auto answers = getXPromo(false);
  ASSERT_EQ(answers.size(), 1u) << "answered inside the call";
  EXPECT_EQ(contentRequests(), 0u);
  settleAfter(1);
  EXPECT_EQ(contentRequests(), 1u) << "the same version downloads nothing";

  serve(5);
  answers = getXPromo(false);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ((*answers[0])["version"], 2);
  // Four is the one request of the first half plus three for this refresh.
  settleAfter(4);
  EXPECT_EQ(versionOfCache(), 5);
  EXPECT_EQ(platform::files::readText(cached("icon.png")), "png");
  EXPECT_EQ(answers.size(), 1u) << "nobody is called back for the refresh";
}

TEST_F(XPromoAssetManagerTest, AHostileOrBrokenImageArchiveLeavesTheCacheAsItWas) {
  // Both archives begin with a harmless ok.png, so unpacking up to the bad entry would leave a
  // trace in the cache.
  const std::vector<std::pair<const char*, std::vector<support::ZipEntry>>> archives = {
      {"climbs out", {{"ok.png", "x"}, {"../../outside.png", "x"}}},
      {"a link", {{"ok.png", "x"}, {"link.png", "/etc/passwd", support::ZipEntry::link}}},
  };
  cache(1);
  for (const auto& [what, entries] : archives) {
    serve(9, entries);
    XPromo::getXPromo([](auto) {});
    settleAfter(contentRequests() + 3);
    EXPECT_EQ(versionOfCache(), 1) << what;
    EXPECT_FALSE(platform::files::exists(cached("ok.png"))) << what;
    // After a refusal the downloaded file and archive stay under their working names, whereas a
    // successful download removes both.
    EXPECT_EQ(platform::files::list(rt.files().root(Directory::caches)),
              (std::vector<std::string>{kFile, std::string(kFile) + "-new", "images.zip"}))
        << what;
  }
}

// More than 1.5 device pixels per content unit fetch the high-resolution pictures.
TEST_F(XPromoAssetManagerTest, ADenseScreenFetchesTheHighResolutionArchive) {
  for (const auto& [width, height, archive] :
       {std::tuple{960, 640, "images@2x.zip"}, {600, 400, "images.zip"}}) {
    rt.setScreenSize(width, height);
    platform::files::remove(cached(kFile));
    serve(1);
    platform::files::renameOver(served("assets/images.zip"), served(std::string("assets/") + archive));
    platform::files::writeText(served(std::string("assets/") + kFile),
                               Value({{"version", 1},
                                      {"imageZipFile", "images.zip"},
                                      {"imageZipFileHD", "images@2x.zip"},
                                      {"appList", Value::array()}})
                                   .dump());
    const auto answers = getXPromo();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0]) << archive;
  }
}

TEST_F(XPromoAssetManagerTest, ASecondCallDuringTheDownloadGetsTheOneAnswer) {
  serve(1);
  int first = 0, second = 0;
  XPromo::getXPromo([&](auto) { ++first; });
  XPromo::getXPromo([&](auto) { ++second; });
  // Waiting for the second callback and then settling gives the first one time to run as well, so
  // its zero means that the later call replaced it.
  pumpUntil([&] { return second > 0; });
  settle();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(XPromoAssetManagerTest, AnUnknownMarketOrAFailingServerAnswersNothing) {
  CMN::globals().kAppMarket = "NOOK";
  EXPECT_EQ(getXPromo(false), std::vector<std::optional<Value>>{std::nullopt});
  CMN::globals().kAppMarket = "Apple";
  // Both hosts have to fail, since requests may go to either.
  standIn.setBehaviour("content1", "500");
  standIn.setBehaviour("content2", "500");
  EXPECT_EQ(getXPromo(), std::vector<std::optional<Value>>{std::nullopt});
  EXPECT_FALSE(platform::files::exists(cached(kFile)));
}

}  // namespace
