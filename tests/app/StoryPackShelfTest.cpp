#include <nlohmann/json.hpp>

#include "CMN/AssetManifest.h"
#include "CMN/online/OnlineTest.h"
#include "app/QuietServices.h"
#include "app/Startup.h"
#include "app/StoryPackCheck.h"
#include "app/StoryPackOffer.h"
#include "app/StorySelectorScene.h"
#include "platform/data/Md5.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/ModuleRegistry.h"
#include "support/ResourceOverlay.h"
#include "support/ZipFixture.h"

namespace {

constexpr const char* kData = "story_momo_data";

// A build with story packs on, whose content server serves the second story as a pack; the app has
// listed it before, so the shelf offers it at once.
class StoryPackShelfTest : public cmn::testing::OnlineTest {
 protected:
  StoryPackShelfTest() {
    auto settings = nlohmann::json::parse(*platform::files::readText(resource("build_settings.json")));
    settings["storyPacks"] = true;
    overlay.replace("build_settings.json", settings.dump());
    const nlohmann::json list = {{"packs", {servePack()}}};
    platform::files::writeText(files.file(app::kStoryPackList), list.dump());
    platform::files::writeText(documentsPath(app::kStoryPackList), list.dump());
    rt.files().setRoot(platform::Directory::resource, overlay.root());
    rt.setScreenSize(1136, 640);
    app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices());
    rt.advance(100);
  }

  static std::string resource(const std::string& name) {
    return platform::files::join(MORGLET_RESOURCES_DIR, name);
  }

  nlohmann::json servePack() {
    const std::string data = platform::ModuleRegistry::fileNameOf(kData);
    const std::string text = *platform::files::readText(resource(data));
    std::vector<support::ZipEntry> entries = {{data, text}};
    std::string manifest = data;
    for (const auto& file : app::storyFilesOf(app::readStoryData(*platform::json::decode(text), kData))) {
      entries.push_back({file, *platform::files::readText(resource(file))});
      manifest += "," + file;
    }
    entries.push_back({CMN::AssetManager::manifestNameOf("momo_pack.zip"), manifest});
    platform::files::makeFolders(files.file("assets"));
    const std::string path = files.file("assets/momo_pack.zip");
    support::makeZip(path, entries);
    return {{"id", "momo"},
            {"name", "Momo the Cloud"},
            {"image", "story_momo_cover.png"},
            {"data", kData},
            {"color", {{"r", 0.36}, {"g", 0.62}, {"b", 0.93}}},
            {"archive",
             {{"name", "momo_pack.zip"},
              {"size", platform::files::readBytes(path)->size()},
              {"md5", *platform::md5OfFile(path)}}}};
  }

  StorySelectorScene* selector() {
    return dynamic_cast<StorySelectorScene*>(rt.scenes().scene(StorySelectorScene::kName));
  }
  app::BookPanel& packBook() { return *selector()->bookPanels().back(); }
  void tapPackBook() { packBook().tapHandler({.phase = "ended"}); }

  support::ResourceOverlay overlay{MORGLET_RESOURCES_DIR, platform::files::join(rt.dataFolder(), "overlay")};
};

TEST_F(StoryPackShelfTest, APackBookDownloadsWithItsPercentageAndOpensItsStory) {
  ASSERT_TRUE(selector());
  ASSERT_EQ(selector()->bookPanels().size(), 3u) << "two books of the build and the pack";
  EXPECT_EQ(packBook().badgeLabel(), StorySelectorScene::kDownloadBadge);
  EXPECT_TRUE(pumpUntil([&] {
    const auto requests = standIn.requests();
    return std::ranges::any_of(requests, [](const auto& r) { return r["path"] == "/story_packs.json"; });
  })) << "the list is fetched anew";

  tapPackBook();
  std::set<std::string> labels;
  ASSERT_TRUE(pumpUntil([&] {
    if (auto label = selector() ? packBook().badgeLabel() : std::nullopt) labels.insert(*label);
    return rt.scenes().currentSceneName() == "WordSelectionScene";
  }));
  EXPECT_TRUE(labels.count("0%")) << "the badge shows the percentage from the start";
  EXPECT_TRUE(app::isStoryPackReady(app::offeredStoryPacks().at(0)));
}

TEST_F(StoryPackShelfTest, WithoutNetworkTheBookSaysSoAndNothingElseChanges) {
  for (const char* server : {"content1", "content2"}) standIn.setBehaviour(server, "drop");
  tapPackBook();
  ASSERT_TRUE(pumpUntil([&] { return packBook().badgeLabel() == StorySelectorScene::kOfflineBadge; }));
  settle();
  EXPECT_EQ(rt.scenes().currentSceneName(), StorySelectorScene::kName);
  EXPECT_FALSE(platform::files::exists(app::storyPackFolder(app::offeredStoryPacks().at(0))));
}

}  // namespace
