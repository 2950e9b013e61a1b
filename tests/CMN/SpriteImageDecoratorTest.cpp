/*
 * Shows single frames of a shared sheet as images and checks their tint, scale and hold on the
 * sheet. Each image registers with the sprite loader when decorated and lets go in clean, so the
 * sheet stays cached until the last image is cleaned.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CMN/SpriteImageDecorator.h"
#include "CMN/SpriteLoader.h"
#include "CMN/SpriteSheetTest.h"

namespace {

class SpriteImageTest : public cmn::testing::SpriteSheetTest {
 protected:
  // Puts the image on the stage even when decorating is expected to fail, so that clean can be
  // tried on an empty group.
  std::shared_ptr<CMN::SpriteImageDecorator> makeImage(const std::string& frame, bool expectBuilt = true) {
    auto image = platform::make<CMN::SpriteImageDecorator>();
    EXPECT_EQ(image->decorate("critters", frame), expectBuilt) << frame;
    rt.stage().insert(image);
    return image;
  }
};

TEST_F(SpriteImageTest, ImagesShareTheirSheetUntilBothAreCleaned) {
  auto a = makeImage("a");
  auto c = makeImage("c");
  EXPECT_EQ(a->getSpriteInstance()->frame(), 1);
  EXPECT_EQ(c->getSpriteInstance()->sheetFrame()->x, 16);
  a->clean();
  EXPECT_TRUE(CMN::SpriteLoader::isCached("critters"));
  c->clean();
  EXPECT_FALSE(CMN::SpriteLoader::isCached("critters"));
  EXPECT_EQ(c->parent(), nullptr);
}

TEST_F(SpriteImageTest, ShadeGreysThePictureAndClearingItRestoresItsColours) {
  auto image = makeImage("b");
  image->shade(true);
  EXPECT_EQ(image->getSpriteInstance()->fill, (platform::Color{0.8, 0.8, 0.8, 1}));
  image->shade(false);
  EXPECT_EQ(image->getSpriteInstance()->fill, (platform::Color{1, 1, 1, 1}));
  image->setFillColor(1, 0, 0, 0.5);
  EXPECT_EQ(image->getSpriteInstance()->fill, (platform::Color{1, 0, 0, 0.5}));
}

TEST_F(SpriteImageTest, AnUnknownFrameOrSheetLeavesTheGroupEmpty) {
  auto image = makeImage("zebra", false);
  EXPECT_EQ(image->numChildren(), 0);
  EXPECT_TRUE(log.contains(
      "ERROR: SpriteImageDecorator.decorate() invalid frameName zebra for spriteSheet critters"));
  // With no picture inside, tinting, shading and cleaning must all do nothing harmful, and the
  // sheet must not stay cached for a frame that was never shown.
  image->setFillColor(1, 0, 0);
  image->shade(true);
  image->clean();
  EXPECT_FALSE(CMN::SpriteLoader::isCached("critters"));

  auto bogus = platform::make<CMN::SpriteImageDecorator>();
  EXPECT_FALSE(bogus->decorate("bogus", "a"));
  EXPECT_EQ(bogus->numChildren(), 0);
}

TEST_F(SpriteImageTest, AHighResolutionSheetIsShownAtHalfScale) {
  useRetinaAndroid();
  auto image = makeImage("a");
  EXPECT_EQ(image->getSpriteInstance()->xScale, 0.5);
  // The frame is twice as wide in the sheet, so half scale shows it at 16 * 0.5 = 8, its ordinary
  // width.
  EXPECT_EQ(image->getSpriteInstance()->sheetFrame()->width, 16);
}

}  // namespace
