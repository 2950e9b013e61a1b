/*
 * Checks how the asset manager picks an image suffix for a device, how it turns a file descriptor
 * into the one file to fetch, and how it keeps states in a status file. The suffix is itself
 * stored as a state in the documents folder, so the first and the later tests meet in that file.
 * Where a case must not see an earlier choice, it starts its own DeviceRuntime on a data folder of
 * its own; a second runtime on the same folder plays the next launch.
 */
#include "CMN/AssetManager.h"

#include "KitTest.h"
#include "platform/display/DisplayMetrics.h"

namespace {

namespace AssetManager = CMN::AssetManager;
using AssetManager::AssetFileDescriptor;
using AssetManager::FileVariant;

class AssetManagerTest : public cmn::testing::KitTest {
 protected:
  void onScreen(bool retina) { rt.display().setScreenSize(retina ? 960 : 480, retina ? 640 : 320); }
  std::string stored() {
    return AssetManager::getAssetState(AssetManager::kAssetManagerKey_TargetImageSuffix,
                                       platform::Directory::documents)
        .value_or("<none>");
  }
};

// A lowest-step device gets no suffix at all, yet "@1x" is what is stored, so the returned value
// and the stored one differ in those cases.
TEST_F(AssetManagerTest, AWeakDeviceGetsOneStepLessThanItsScreenAndTheChoiceIsStored) {
  struct Case {
    const char* model;
    bool retina;
    std::optional<std::string> target;
    const char* stored;
  };
  // The trailing space matters: "Q88 " counts as weak and drops from @2x to @1x, while "Q88" keeps
  // @2x.
  for (const Case& c :
       {Case{"Q88 ", true, std::nullopt, "@1x"}, Case{"Q88", true, "@2x", "@2x"},
        Case{"BlackBird  i8800", true, std::nullopt, "@1x"}, Case{"Pixel 7", false, std::nullopt, "@1x"}}) {
    // A folder for each model keeps the choice stored by one case from deciding the next.
    platform::DeviceRuntime run(platform::files::join(rt.dataFolder(), c.model));
    run.device().model = c.model;
    run.display().setScreenSize(c.retina ? 960 : 480, c.retina ? 640 : 320);
    EXPECT_EQ(AssetManager::getTargetImageSuffix(), c.target) << c.model;
    EXPECT_EQ(AssetManager::getAssetState(AssetManager::kAssetManagerKey_TargetImageSuffix,
                                          platform::Directory::documents),
              c.stored)
        << c.model;
  }
  // Only the two weak models log a step down; the small screen of the last case gives @1x by
  // itself.
  EXPECT_EQ(log.count("is degrading image to imageSuffix: "), 2);
}

TEST_F(AssetManagerTest, TheStoredChoiceHoldsForLaterLaunchesAndAnOverrideWaitsForTheNext) {
  // The model and screen must be set before the first query, since that query settles the suffix
  // for the run.
  rt.device().model = "Q88 ";
  onScreen(true);
  EXPECT_EQ(AssetManager::getTargetImageSuffix(), std::nullopt);
  AssetManager::overrideTargetImageSuffix("@2x");
  EXPECT_EQ(AssetManager::getTargetImageSuffix(), std::nullopt) << "this run keeps its value";
  EXPECT_EQ(stored(), "@2x");
  {
    // The same data folder makes this a relaunch: the stored "@2x" now beats the step down that
    // this model would otherwise get.
    platform::DeviceRuntime nextLaunch(rt.dataFolder());
    nextLaunch.device().model = "Q88 ";
    EXPECT_EQ(AssetManager::getTargetImageSuffix(), "@2x");
  }
  // The debug suffix takes effect at once, even though this run had already settled its value.
  CMN::globals().kDebugTargetImageSuffix = "@4x";
  EXPECT_EQ(AssetManager::getTargetImageSuffix(), "@4x");
}

// Without a name, the variant's file name is built from the descriptor's name and the variant's
// key.
FileVariant variant(double size, const char* md5, std::optional<std::string> name = std::nullopt) {
  return {std::move(name), size, md5};
}

TEST_F(AssetManagerTest, ADescriptorBecomesTheOneFileOfThisDevicesResolutionAndLanguage) {
  struct Case {
    const char* what;
    const char* target;
    AssetFileDescriptor file;
    std::optional<std::string> language;
    const char* name;
    double size;
  };
  // Scale is applied first, then language, and the later step replaces the size: 100 becomes 200
  // for @2x and then 250 for "de". A missing "fr" falls back to "en", and "en" is also used when
  // no language is given, which is how other.zip replaces the @2x file.
  const std::vector<Case> cases = {
      {"only a lower variant",
       "@4x",
       {"pack.zip", 100, "m1", {{{"@2x", variant(200, "m2")}}}},
       std::nullopt,
       "pack@2x.zip",
       200},
      {"a language variant without a name",
       "@2x",
       {"pack.zip", 100, "m1", std::nullopt, {{{"de", variant(150, "md")}}}},
       "de",
       "pack_de.zip",
       150},
      {"a language that is missing",
       "@1x",
       {"pack.zip",
        100,
        "m1",
        std::nullopt,
        {{{"en", variant(110, "me", "pack.zip")}, {"de", variant(150, "md")}}}},
       "fr",
       "pack.zip",
       110},
      {"a name with its suffix already",
       "@2x",
       {"pack@2x.zip", 100, "m1", {{{"@2x", variant(200, "m2")}}}},
       std::nullopt,
       "pack@2x.zip",
       200},
      {"scale then language",
       "@2x",
       {"pack.zip", 100, "m1", {{{"@2x", variant(200, "m2")}}}, {{{"de", variant(250, "m3")}}}},
       "de",
       "pack@2x_de.zip",
       250},
      {"a supplied English entry has the last word",
       "@2x",
       {"pack.zip", 100, "m1", {{{"@2x", variant(200, "m2")}}}, {{{"en", variant(90, "me", "other.zip")}}}},
       std::nullopt,
       "other.zip",
       90},
  };
  for (const Case& c : cases) {
    platform::DeviceRuntime run(platform::files::join(rt.dataFolder(), c.what));
    // Forces the wanted resolution without setting up a screen for it.
    CMN::globals().kDebugTargetImageSuffix = c.target;
    // The call rewrites the descriptor in place, so it works on a copy of the case.
    AssetFileDescriptor file = c.file;
    AssetManager::initScaleNLanguageOnFile(file, {.languageCode = c.language});
    EXPECT_EQ(file.name, c.name) << c.what;
    EXPECT_EQ(file.size, c.size) << c.what;
    ASSERT_TRUE(file.langCode) << c.what;
    // An "en" entry is there afterwards even for files that came without any language table.
    EXPECT_TRUE(file.langCode->count("en")) << c.what;
  }
}

TEST_F(AssetManagerTest, AStatusFileThatCannotBeReadIsAnErrorAndIsNeverOverwritten) {
  // A folder where the file should be: it exists, and no file can be read from it.
  ASSERT_TRUE(platform::files::makeFolders(documentsPath(AssetManager::kStatusFileName)));
  EXPECT_EQ(AssetManager::getAssetState("pack.zip", platform::Directory::documents), std::nullopt);
  // The write is refused because the states already held there are unknown and would be lost.
  EXPECT_FALSE(AssetManager::setAssetState("pack.zip", AssetManager::kAppState_DownloadStarted,
                                           platform::Directory::documents));
  EXPECT_TRUE(platform::files::isFolder(documentsPath(AssetManager::kStatusFileName)));
  EXPECT_TRUE(log.contains("ERROR: CMN_AssetManager: cmn_asset_manager.txt exists but cannot be read"));
}

TEST_F(AssetManagerTest, StatesAreKeptPerFolderAndTheCachesFileIsReadAfreshEachTime) {
  using platform::Directory;
  EXPECT_TRUE(
      AssetManager::setAssetState("a.zip", AssetManager::kAppState_DownloadedTar, Directory::documents));
  EXPECT_TRUE(AssetManager::setAssetState("b.zip", AssetManager::kAppState_DownloadError, Directory::caches));
  EXPECT_EQ(documentsText(AssetManager::kStatusFileName), "a.zip=DLTar,");
  EXPECT_EQ(AssetManager::getAssetState("b.zip", Directory::documents), std::nullopt);
  // Changes the file behind the manager's back; an answer remembered from the setAssetState call
  // above would still be the download error.
  const std::string cachesFile = *rt.files().pathForFile(AssetManager::kStatusFileName, Directory::caches);
  ASSERT_TRUE(platform::files::writeText(cachesFile, "b.zip=DLCompleted,"));
  EXPECT_EQ(AssetManager::getAssetState("b.zip", Directory::caches), "DLCompleted");
  EXPECT_TRUE(AssetManager::removeAssetState("a.zip", Directory::documents));
  EXPECT_EQ(documentsText(AssetManager::kStatusFileName), "");
}

}  // namespace
