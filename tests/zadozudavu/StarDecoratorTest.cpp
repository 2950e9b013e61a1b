/*
 * Checks the star's sprite animation on the simulated clock, first with a small sheet written by
 * the fixture and finally with the built resource tree. The fixture's files must exist before a
 * star is decorated, because decorating loads the sheet. Tests then start the twinkling, sample
 * frames every millisecond, or clean the star and look at what remains on the stage and in the
 * log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "zadozudavu/StarDecorator.h"

namespace zadozudavu {
namespace {

// The star's module as the content pipeline writes it: four trimmed frames from 40 x 40 canvases.
constexpr const char* kStarSheetJson = R"({
  "sheet": {"frames": [
      {"x": 2, "y": 2, "width": 30, "height": 35, "sourceX": 5, "sourceY": 2, "sourceWidth": 40, "sourceHeight": 40},
      {"x": 34, "y": 2, "width": 26, "height": 28, "sourceX": 6, "sourceY": 2, "sourceWidth": 40, "sourceHeight": 40},
      {"x": 34, "y": 32, "width": 25, "height": 27, "sourceX": 9, "sourceY": 6, "sourceWidth": 40, "sourceHeight": 40},
      {"x": 2, "y": 39, "width": 28, "height": 22, "sourceX": 8, "sourceY": 8, "sourceWidth": 40, "sourceHeight": 40}],
    "sheetContentWidth": 64, "sheetContentHeight": 64},
  "frameIndex": {"Star1": 1, "Star2": 2, "Star3": 3, "Star4": 4}})";

class StarTest : public cmn::testing::DecoratorTest {
 protected:
  StarTest() {
    // The image is 64 x 64 to agree with the sheet size stated in the JSON.
    writePng("zadozudavu/images/star_sprite.png", 64, 64);
    writeResource("zadozudavu/star_sprite.json", kStarSheetJson);
  }
  std::shared_ptr<StarDecorator> makeStar(StarOptions options = {}) {
    auto star = platform::make<StarDecorator>();
    star->decorate(options);
    rt.stage().insert(star);
    return star;
  }
  // Each frame shown, with the time it came up, over `ms`.
  std::vector<std::pair<int, double>> framesOver(const platform::Sprite& sprite, double ms) {
    // The list is seeded with the current frame, so its size is one more than the number of
    // changes seen.
    std::vector<std::pair<int, double>> seen{{sprite.frame(), rt.now()}};
    const double end = rt.now() + ms;
    while (rt.now() < end) {
      rt.advance(1);
      if (sprite.frame() != seen.back().first) seen.push_back({sprite.frame(), rt.now()});
    }
    return seen;
  }
};

TEST_F(StarTest, TwinkleCyclesTheFourFramesForEverEachForAQuarterOfTheScaledTime) {
  for (const double timeScale : {1.0, 2.0}) {
    auto star = makeStar({.timeScale = timeScale});
    ASSERT_TRUE(star->sprite());
    star->startTwinkling();
    rt.advance(1);  // the sequence starts on the next frame
    const double began = rt.now();
    // One cycle lasts 1200 ms times the scale, so a scale of 2 gives 2400 / 4 = 600 ms for each
    // frame.
    const double frameMs = 1200 * timeScale / 4;
    // Two cycles make eight changes, the last one right at their end; the extra millisecond lets
    // it be seen. With the seeded entry that makes nine: 1, 2, 3, 4, 1, 2, 3, 4, 1.
    const auto seen = framesOver(*star->sprite(), 2 * 1200 * timeScale + 1);
    ASSERT_EQ(seen.size(), 9u) << timeScale;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].first, static_cast<int>(i % 4) + 1) << timeScale;
      if (i > 0) {
        EXPECT_NEAR(seen[i].second - began, i * frameMs, 1) << timeScale << " frame " << i;
      }
    }
    star->clean();
  }
}

TEST_F(StarTest, StarNeverStartedStaysOnItsFirstFrame) {
  auto star = makeStar();
  ASSERT_TRUE(star->sprite());
  // The wait is longer than two unscaled cycles, so a star that started by itself would have
  // changed frame.
  rt.advance(3000);
  EXPECT_EQ(star->sprite()->frame(), 1);
  EXPECT_FALSE(star->sprite()->isPlaying());
  // The size is that of the trimmed first frame, not of its 40 x 40 canvas.
  EXPECT_EQ(star->sprite()->width(), 30);
  EXPECT_EQ(star->sprite()->height(), 35);
}

TEST_F(StarTest, CleanStopsTheSpriteAndRemovesTheStar) {
  auto star = makeStar();
  star->startTwinkling();
  rt.advance(100);
  // Counted while the star twinkles, so that a drop of exactly one shows that its frame listener
  // has gone.
  const int listeners = rt.enterFrameListenerCount();
  // Holding the sprite here keeps it alive for the checks after the star has been cleaned.
  const auto sprite = star->sprite();
  star->clean();
  EXPECT_EQ(rt.enterFrameListenerCount(), listeners - 1);
  EXPECT_FALSE(sprite->isOnStage());
  EXPECT_FALSE(star->isOnStage());
  EXPECT_TRUE(log.contains("DEBUG: StarDecorator.clean()"));
}

TEST_F(StarTest, WithoutItsSheetTheStarIsEmptyAndSaysWhy) {
  // Only the image goes and the JSON stays. Starting and cleaning are still called below, as both
  // must cope with a star that has no sprite.
  platform::files::remove(platform::files::join(resources, "zadozudavu/images/star_sprite.png"));
  auto star = makeStar();
  star->startTwinkling();
  EXPECT_FALSE(star->sprite());
  EXPECT_EQ(star->numChildren(), 0);
  EXPECT_TRUE(
      log.contains("ERROR: StarDecorator.decorate() can't load the star sheet zadozudavu.star_sprite"));
  star->clean();
}

TEST(StarSheet, TheBuiltSheetHoldsTheFourTrimmedStars) {
  // The environment variable takes precedence over the path compiled in. Where the tree has not
  // been built the test is skipped, not failed.
  const char* given = std::getenv("MORGLET_RESOURCES_DIR");
  const std::string root = given ? given : MORGLET_RESOURCES_DIR;
  if (!platform::files::exists(platform::files::join(root, "zadozudavu/star_sprite.json")))
    GTEST_SKIP() << "no resource tree at " << root;
  platform::DeviceRuntime rt;
  // The root has to be set before decorate(), which reads the sheet from it.
  rt.files().setRoot(platform::Directory::resource, root);
  auto star = platform::make<StarDecorator>();
  star->decorate();
  ASSERT_TRUE(star->sprite());
  EXPECT_EQ(star->sprite()->numFrames(), 4);
  EXPECT_EQ(star->sprite()->width(), 30);
  EXPECT_EQ(star->sprite()->height(), 35);
}

}  // namespace
}  // namespace zadozudavu
