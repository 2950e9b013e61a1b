/*
 * Checks how sprite sheets are cached, shared and chosen. Each user registers under an address
 * when it asks for a sheet, and the sheet and its data module are dropped when the last registered
 * user leaves. The remaining tests cover refused identifiers, trimmed frames and the choice of the
 * high-resolution image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CMN/SpriteLoader.h"
#include "CMN/SpriteSheetTest.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"

namespace {

using CMN::SpriteLoader::getSpriteSheetInfo;
using CMN::SpriteLoader::isCached;
using CMN::SpriteLoader::unregisterVideoClip;

class SpriteLoaderTest : public cmn::testing::SpriteSheetTest {
 protected:
  // Only the addresses matter: they stand for two different users, and the values are not read.
  const int userA = 0, userB = 0;
};

TEST_F(SpriteLoaderTest, UsersShareOneSheetUntilTheLastUnregisters) {
  const auto a = getSpriteSheetInfo("critters", &userA);
  const auto b = getSpriteSheetInfo("critters", &userB);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->imageSheet, b->imageSheet);
  EXPECT_EQ(a->frameNames, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}));
  unregisterVideoClip(&userA);
  EXPECT_TRUE(isCached("critters"));
  unregisterVideoClip(&userB);
  EXPECT_FALSE(isCached("critters"));
  EXPECT_TRUE(log.contains("DEBUG: cleanSpriteSheetData: critters"));
  EXPECT_TRUE(log.contains("DEBUG: SpriteSheetDataModule critters is loaded? true"));
  EXPECT_FALSE(rt.modules().isLoaded("critters"));
  const auto again = getSpriteSheetInfo("critters", &userA);
  // The first result still holds the old sheet, so its address cannot be reused and a different
  // pointer really means a new sheet.
  EXPECT_NE(again->imageSheet, a->imageSheet) << "built afresh";
}

TEST_F(SpriteLoaderTest, AUserRegisteredTwiceIsRecordedOnce) {
  getSpriteSheetInfo("critters", &userA);
  getSpriteSheetInfo("critters", &userA);
  // One call is enough after two registrations, because users are kept as a set and not as a
  // count.
  unregisterVideoClip(&userA);
  EXPECT_FALSE(isCached("critters"));
}

TEST_F(SpriteLoaderTest, ARejectedIdentifierGivesNothingAndRegistersNobody) {
  EXPECT_FALSE(getSpriteSheetInfo("bogus", &userA));
  EXPECT_TRUE(log.contains(
      "ERROR: SpriteLoader.getSpriteSheetInfo() invalid spriteSheetID - or the ID needs to be added to "
      "SpriteData.isValidSpriteID()  bogus"));
  EXPECT_FALSE(isCached("bogus"));
  // This identifier passes the check that stops "bogus" and fails one step later, when its module
  // is looked for; hence the different message.
  EXPECT_FALSE(getSpriteSheetInfo("missing", &userA)) << "no data module";
  EXPECT_TRUE(
      log.contains("ERROR: SpriteLoader.getSpriteSheetInfo() no sprite sheet data in module missing"));
}

TEST_F(SpriteLoaderTest, FramesKeepTheirPlaceInTheUntrimmedCanvas) {
  const auto info = getSpriteSheetInfo("critters", &userA);
  const platform::SheetFrame* b = info->imageSheet->frame(2);
  ASSERT_TRUE(b && b->trim);
  EXPECT_EQ(b->x, 8);
  // The stored frame is the trimmed part, 8 wide, placed at (1, 2) in a canvas of 10 by 12.
  // Without the trim data the picture would shift as frames change.
  EXPECT_EQ(b->width, 8);
  EXPECT_EQ(b->trim->sourceX, 1);
  EXPECT_EQ(b->trim->sourceY, 2);
  EXPECT_EQ(b->trim->sourceWidth, 10);
  EXPECT_EQ(b->trim->sourceHeight, 12);
}

TEST_F(SpriteLoaderTest, TheHighResolutionVariantIsChosenByTargetSuffixSystemAndFolder) {
  struct Case {
    const char* name;
    bool retina, iOS, android;
    platform::Directory dir;
    bool hdThere;
    bool highRes;
  };
  using D = platform::Directory;
  const std::vector<Case> cases = {
      {"base screen", false, false, true, D::resource, true, false},
      {"Android resources, no file test", true, false, true, D::resource, true, true},
      {"Android documents without -hd", true, false, true, D::documents, false, false},
      {"Android documents with -hd", true, false, true, D::documents, true, true},
      {"iOS resources with -hd", true, true, false, D::resource, true, true},
      {"iOS documents without -hd", true, true, false, D::documents, false, false},
  };
  for (const auto& c : cases) {
    platform::DeviceRuntime run;  // a fresh launch: the suffix is worked out again
    // The new runtime knows nothing of the fixture's folders, so it has to be pointed at the
    // resources again before a sheet is asked for.
    run.files().setRoot(D::resource, resources);
    if (c.retina) run.setScreenSize(960, 640);
    CMN::globals().kIsOniOS = c.iOS;
    CMN::globals().kIsOnAndroid = c.android;
    CMN::SpriteLoader::setSpriteDataRegistry(std::make_shared<CMN::SpriteDataRegistry>());
    // Only the documents cases need files written. The base image is always put there, so the
    // presence of the -hd file alone decides the result.
    if (c.dir == D::documents) {
      const std::string docs = run.files().root(D::documents);
      platform::files::makeFolders(docs);
      platform::files::writeText(
          platform::files::join(docs, "critters.png"),
          platform::files::readText(platform::files::join(resources, "critters.png")).value());
      if (c.hdThere) {
        platform::files::writeText(
            platform::files::join(docs, "critters-hd.png"),
            platform::files::readText(platform::files::join(resources, "critters-hd.png")).value());
      }
    }
    const auto info = getSpriteSheetInfo("critters", &userA, c.dir);
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->isHighRes, c.highRes) << c.name;
  }
}

}  // namespace
