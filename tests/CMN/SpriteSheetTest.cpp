/*
 * Checks how sprite-sheet modules are found, refused and reported, for sheets among the resources
 * and for a sheet in a folder of the documents directory. The tests write JSON and PNG files, ask
 * CMN::readSheetModule for the frame data or CMN::loadSpriteSheet for data and picture together,
 * and count error lines in the captured log. The order of writes and lookups matters, because a
 * lookup that failed must give a different answer once the file behind it has changed.
 */
#include "CMN/SpriteSheet.h"

#include <gtest/gtest.h>

#include "DecoratorTest.h"
#include "platform/core/Runtime.h"
#include "platform/system/ModuleRegistry.h"

namespace {

// The smallest usable sheet: one 4 by 4 frame, named "dot". Frame indexes count from 1, so "dot"
// maps to 1 and not 0.
constexpr const char* kGoodSheet = R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 4, "height": 4}]},
  "frameIndex": {"dot": 1}})";

class SpriteSheetTest : public cmn::testing::DecoratorTest {};

// Each clip and each letter looks its sheets up again: a bad sheet must cost one line, not one per use.
TEST_F(SpriteSheetTest, AModuleThatCannotBeReadIsReportedOncePerVersionOfIt) {
  writeResource("bad_sheet.json", R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": -1, "height": 4}]}})");
  for (int use = 0; use < 3; ++use) {
    EXPECT_FALSE(CMN::readSheetModule("bad_sheet")) << use;
    EXPECT_FALSE(CMN::loadSpriteSheet("bad_sheet")) << use;
    EXPECT_FALSE(CMN::readSheetModule("no_sheet")) << use;
  }
  // Six lookups of bad_sheet, three through each function, share one report.
  EXPECT_EQ(log.count("ERROR: loadSpriteSheet() no usable sprite-sheet module bad_sheet"), 1);
  EXPECT_EQ(log.count("sprite-sheet module: frame 1 is malformed"), 1);
  // The line names loadSpriteSheet() although no_sheet was asked for only through readSheetModule.
  EXPECT_EQ(log.count("ERROR: loadSpriteSheet() no usable sprite-sheet module no_sheet"), 1);

  writeResource("bad_sheet.json", kGoodSheet);
  // The registry must let go of the old module before the mended text is read; the missing
  // no_sheet below is found without this step.
  platform::Runtime::current().modules().unload("bad_sheet");
  const auto mended = CMN::readSheetModule("bad_sheet");
  ASSERT_TRUE(mended) << "a new version of the module is read afresh";
  EXPECT_EQ(mended->getFrameIndex("dot"), 1);
  writeResource("no_sheet.json", kGoodSheet);
  EXPECT_TRUE(CMN::readSheetModule("no_sheet")) << "a module that was missing is looked for again";
}

// A pack's sheet shares its name with a built-in one; both its module and its picture come from the
// pack's folder.
TEST_F(SpriteSheetTest, ASheetInAnotherPlaceReadsModuleAndPictureFromThere) {
  writeResource("ghosts.json", R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 2, "height": 2}]},
    "frameIndex": {"builtIn": 1}})");
  writePng("ghosts.png");
  const platform::FilePlace pack{.dir = platform::Directory::documents, .folder = "story_packs/p"};
  // The built-in ghosts sheet is already in place, so an empty result shows that a lookup in the
  // pack does not fall back to it.
  EXPECT_FALSE(CMN::loadSpriteSheet("ghosts", pack));
  EXPECT_EQ(log.count("ERROR: loadSpriteSheet() no usable sprite-sheet module story_packs/p/ghosts"), 1);

  const std::string folder = documentsPath("story_packs/p");
  platform::files::writeText(support::preparePath(folder, "ghosts.json"), kGoodSheet);
  support::writeFileBelow(folder, "ghosts.png", platform::testing::pngBytes(4, 4));
  const auto sheet = CMN::loadSpriteSheet("ghosts", pack);
  ASSERT_TRUE(sheet) << "a module that was missing is looked for again";
  EXPECT_TRUE(sheet->module.getFrameIndex("dot"));
  EXPECT_FALSE(sheet->module.getFrameIndex("builtIn"));
  EXPECT_TRUE(sheet->newFrameImage("dot")) << "the picture was read from the pack";
  // Asking without a place after the pack's sheet was loaded still gives the built-in one, so the
  // two are kept apart despite their shared name.
  EXPECT_TRUE(CMN::loadSpriteSheet("ghosts")->module.getFrameIndex("builtIn"));
}

}  // namespace
