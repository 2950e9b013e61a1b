#include <nlohmann/json.hpp>

#include "CMN/AssetManifest.h"
#include "CMN/online/OnlineTest.h"
#include "app/Ghost.h"
#include "app/QuietServices.h"
#include "app/Startup.h"
#include "app/StoryPackCheck.h"
#include "app/StoryPackOffer.h"
#include "app/StorySelectorScene.h"
#include "app/WordSelectionScene.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/data/Md5.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/ModuleRegistry.h"
#include "support/ResourceOverlay.h"
#include "support/ZipFixture.h"

namespace {

constexpr const char* kData = "story_momo_data";
constexpr const char* kPackFolder = "story_packs/momo/";

// A build with story packs on, whose content server serves the second story as a pack; the app has
// listed it before, so the shelf offers it at once.
class StoryPackShelfTest : public cmn::testing::OnlineTest {
 protected:
  // The order matters: the changed settings, the served archive, both copies of the list and the
  // resource root must be in place before launch, because the shelf is built as the app starts.
  StoryPackShelfTest() {
    auto settings = nlohmann::json::parse(*platform::files::readText(resource("build_settings.json")));
    settings["storyPacks"] = true;
    overlay.replace("build_settings.json", settings.dump());
    const nlohmann::json list = {{"packs", {servePack()}}};
    // The same text goes to the server's files and to the app's documents folder, so the newly
    // fetched list agrees with the remembered one.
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

  // Builds the archive from the data module, then the files that module names, then a manifest
  // that joins those names with commas and does not list itself. Size and digest are taken from
  // the finished zip, so the record returned matches what is served. The optionals are
  // dereferenced unchecked, so the files must exist in the build's resources.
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

  // Null once the scene has been removed, which happens after the story opens, so code that runs
  // across that change must test it.
  StorySelectorScene* selector() {
    return dynamic_cast<StorySelectorScene*>(rt.scenes().scene(StorySelectorScene::kName));
  }
  // The pack's book stands after the books of the build, hence the last panel. The selector must
  // be loaded.
  app::BookPanel& packBook() { return *selector()->bookPanels().back(); }
  // Calls the handler directly with the end of a touch, so the tap does not depend on where the
  // panel stands on the screen.
  void tapPackBook() { packBook().tapHandler({.phase = "ended"}); }

  // The sounds played so far whose file lies in the pack's folder.
  std::set<std::string> packSoundsPlayed() const {
    // Cuts the folder off, so "story_packs/momo/audio/x.mp3" becomes "audio/x.mp3" and can be
    // compared with the names in the story data. A sound played from anywhere else is left out.
    std::set<std::string> out;
    for (const auto& r : platform::headlessAudio()->records(platform::AudioRecord::Kind::play)) {
      if (r.file.starts_with(kPackFolder)) out.insert(r.file.substr(std::string_view(kPackFolder).size()));
    }
    return out;
  }
  // Hidden ghosts are dropped, so an empty result means there is nothing to tap.
  std::vector<std::shared_ptr<app::Ghost>> shownGhosts() {
    auto all = rt.findByType<app::Ghost>();
    std::erase_if(all, [](const auto& g) { return !support::isShown(*g); });
    return all;
  }

  // Its initialiser uses rt from the base class, which is built first, and the overlay itself is
  // ready before the constructor body changes it.
  support::ResourceOverlay overlay{MORGLET_RESOURCES_DIR, platform::files::join(rt.dataFolder(), "overlay")};
};

TEST_F(StoryPackShelfTest, APackBookDownloadsWithItsPercentageAndOpensItsStory) {
  ASSERT_TRUE(selector());
  ASSERT_EQ(selector()->bookPanels().size(), 3u) << "two books of the build and the pack";
  EXPECT_EQ(packBook().badgeLabel(), StorySelectorScene::kDownloadBadge);
  // The remembered list alone would fill the shelf, so the request on the server is what proves
  // the new fetch.
  EXPECT_TRUE(pumpUntil([&] {
    const auto requests = standIn.requests();
    return std::ranges::any_of(requests, [](const auto& r) { return r["path"] == "/story_packs.json"; });
  })) << "the list is fetched anew";

  tapPackBook();
  std::set<std::string> labels;
  ASSERT_TRUE(pumpUntil([&] {
    // Collects the labels seen while pumping. The selector may already be gone and the badge may
    // have no label, so both are checked before one is stored.
    if (auto label = selector() ? packBook().badgeLabel() : std::nullopt) labels.insert(*label);
    return rt.scenes().currentSceneName() == WordSelectionScene::kName;
  }));
  EXPECT_TRUE(labels.count("0%")) << "the badge shows the percentage from the start";
  EXPECT_TRUE(app::isStoryPackReady(app::offeredStoryPacks().at(0)));
}

TEST_F(StoryPackShelfTest, WithoutNetworkTheBookSaysSoAndNothingElseChanges) {
  // Both content servers drop their connections, so turning to the other one cannot save the
  // download.
  for (const char* server : {"content1", "content2"}) standIn.setBehaviour(server, "drop");
  tapPackBook();
  ASSERT_TRUE(pumpUntil([&] { return packBook().badgeLabel() == StorySelectorScene::kOfflineBadge; }));
  settle();
  EXPECT_EQ(rt.scenes().currentSceneName(), StorySelectorScene::kName);
  EXPECT_FALSE(platform::files::exists(app::storyPackFolder(app::offeredStoryPacks().at(0))));
}

// With the built-in copy of every file the story names gone from the resource tree, the pack's
// story still shows its ghosts, reads its text and plays a chosen word's clip, all from the pack.
TEST_F(StoryPackShelfTest, APackStoryPlaysFromItsOwnFolderAlone) {
  // Read before the files are removed, since this data tells which files to take out of the
  // overlay.
  const app::StoryData built = app::loadStoryData(kData);
  overlay.remove(platform::ModuleRegistry::fileNameOf(kData));
  for (const std::string& file : app::storyFilesOf(built)) overlay.remove(file);
  CMN::globals().kSkipPuzzlePlay = true;
  tapPackBook();
  ASSERT_TRUE(pumpUntil([&] { return rt.scenes().currentSceneName() == WordSelectionScene::kName; }));
  auto& story = *dynamic_cast<WordSelectionScene*>(rt.scenes().scene(WordSelectionScene::kName));
  const app::SceneRecord& scene = story.sceneData().at(0);
  // Each turn waits for the ghosts to come in, taps the middle of the first one shown and gives
  // the story three seconds to move on. It ends when no ghost is shown, and the limit of 5 keeps a
  // story that never stops asking from looping for ever.
  int chosen = 0;
  for (; chosen < 5; ++chosen) {
    rt.advance(app::GhostWordChoice::kEntranceMs + 50);
    const auto ghosts = shownGhosts();
    if (ghosts.empty()) break;
    const auto at = ghosts.front()->localToContent(0, 0);
    rt.tap(at.x, at.y);
    rt.advance(3000);
  }
  // If no ghost had ever appeared the loop would end at once with 0, so this keeps the rest from
  // running on an unfilled scene.
  ASSERT_GT(chosen, 0) << "the ghosts, drawn from the pack's sheet, came in";
  // The data holds only the start of the path. With "audio/scene1_clip_" and the word "cat" the
  // sound would be "audio/scene1_clip_cat.mp3".
  const std::string clipSound = scene.audio + app::clipNameOf(scene) + ".mp3";
  ASSERT_TRUE(pumpUntil([&] { return packSoundsPlayed().count(clipSound) > 0; })) << clipSound;
  EXPECT_TRUE(packSoundsPlayed().count(scene.introSound)) << "the intro clip's sound";
  EXPECT_TRUE(story.clip() && story.clip()->getSkeleton()) << "the word clip was read from the pack";
  EXPECT_FALSE(log.contains("not found")) << "nothing was looked for in the resource tree";
  EXPECT_FALSE(log.contains("no usable sprite-sheet module")) << "the ghost and clip sheets were whole";
}

}  // namespace
