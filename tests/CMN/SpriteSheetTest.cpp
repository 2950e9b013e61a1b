#include "CMN/SpriteSheet.h"

#include <gtest/gtest.h>

#include "KitTest.h"
#include "platform/core/Runtime.h"
#include "platform/system/ModuleRegistry.h"

namespace {

constexpr const char* kGoodSheet = R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 4, "height": 4}]},
  "frameIndex": {"dot": 1}})";

class SpriteSheetTest : public cmn::testing::KitTest {};

// Each clip and each letter looks its sheets up again: a bad sheet must cost one line, not one per use.
TEST_F(SpriteSheetTest, AModuleThatCannotBeReadIsReportedOncePerVersionOfIt) {
  writeResource("bad_sheet.json", R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": -1, "height": 4}]}})");
  for (int use = 0; use < 3; ++use) {
    EXPECT_FALSE(CMN::readSheetModule("bad_sheet")) << use;
    EXPECT_FALSE(CMN::loadSpriteSheet("bad_sheet")) << use;
    EXPECT_FALSE(CMN::readSheetModule("no_sheet")) << use;
  }
  EXPECT_EQ(log.count("ERROR: loadSpriteSheet() no usable sprite-sheet module bad_sheet"), 1);
  EXPECT_EQ(log.count("sprite-sheet module: frame 1 is malformed"), 1);
  EXPECT_EQ(log.count("ERROR: loadSpriteSheet() no usable sprite-sheet module no_sheet"), 1);

  writeResource("bad_sheet.json", kGoodSheet);
  platform::Runtime::current().modules().unload("bad_sheet");
  const auto mended = CMN::readSheetModule("bad_sheet");
  ASSERT_TRUE(mended) << "a new version of the module is read afresh";
  EXPECT_EQ(mended->getFrameIndex("dot"), 1);
  writeResource("no_sheet.json", kGoodSheet);
  EXPECT_TRUE(CMN::readSheetModule("no_sheet")) << "a module that was missing is looked for again";
}

}  // namespace
