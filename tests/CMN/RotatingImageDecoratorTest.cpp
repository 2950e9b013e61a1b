/*
 * Runs a slide show against a simulated clock and looks at its children: one image at rest, two
 * while an old and a new one cross-fade. Test images are written first, and a name without a file
 * stands for one that can't load. show() decorates, places and starts the slides, after which
 * rt.advance() and rt.tap() cause the changes.
 */
#include "CMN/RotatingImageDecorator.h"

#include <string>
#include <vector>

#include "DecoratorTest.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"

namespace {

using CMN::RotatingImageDecorator;

class RotatingImageDecoratorTest : public cmn::testing::DecoratorTest {
 protected:
  // `start` is a place in `names` counted from 1, and 0 asks for a random one. The slides are
  // centred at 240, 160, which is where the tests tap.
  std::shared_ptr<RotatingImageDecorator> show(std::vector<std::string> names,
                                               CMN::RotatingImageOptions options = {}, int start = 1) {
    auto slides = platform::make<RotatingImageDecorator>();
    slides->decorate(std::move(names), std::move(options));
    rt.stage().insert(slides);
    slides->x = 240;
    slides->y = 160;
    slides->startShowingImages(start);
    return slides;
  }
  // Strips the folder so tests can compare bare file names. Without a slash rfind gives npos, and
  // npos + 1 wraps to 0, so the whole path is kept.
  static std::string shown(const RotatingImageDecorator& slides) {
    const auto& path = slides.currentImage()->file().path;
    return path.substr(path.rfind('/') + 1);
  }
  // Every change after the first: fade-in, then the default delay.
  static constexpr double kCycle = RotatingImageDecorator::kFadeInMs + 1500;
  static constexpr double kFirst = 1500 + RotatingImageDecorator::kFirstChangeExtraMs;
};

TEST_F(RotatingImageDecoratorTest, SkipsAFileThatDoesNotLoadAndCrossFadesThroughTheOthers) {
  writePng("one.png");
  writePng("three.png");
  // two.png was never written. The index still counts it: three.png shows as 3, its place in the
  // list as given, not 2.
  auto slides = show({"one.png", "two.png", "three.png"});
  EXPECT_EQ(shown(*slides), "one.png");
  // Stops 1 ms before the first change, so the next single millisecond shows that the change comes
  // exactly then.
  rt.advance(kFirst - 1);
  EXPECT_EQ(slides->numChildren(), 1);
  rt.advance(1);
  ASSERT_EQ(slides->numChildren(), 2) << "the new image lies above the old one while they fade";
  rt.advance(RotatingImageDecorator::kFadeOutMs);
  EXPECT_EQ(shown(*slides), "three.png");
  EXPECT_EQ(slides->currentIndex(), 3);
  EXPECT_EQ(slides->numChildren(), 1);
  // The extra 50 ms leaves room for the old image's removal to fall on a frame after the change.
  rt.advance(kCycle + 50);
  EXPECT_EQ(shown(*slides), "one.png") << "the list wraps";
}

TEST_F(RotatingImageDecoratorTest, OneLoadableImageNeverChanges) {
  writePng("only.png");
  auto slides = show({"gone.png", "only.png"});
  rt.advance(20000);
  EXPECT_EQ(shown(*slides), "only.png");
  EXPECT_EQ(slides->numChildren(), 1);
}

TEST_F(RotatingImageDecoratorTest, ATapDuringAFadeDoesNothingAndATapAtRestChangesAtOnce) {
  writePng("a.png");
  writePng("b.png");
  auto slides = show({"a.png", "b.png"});
  // No time has passed since the start, so the second child can come only from the tap, not from
  // the timer.
  rt.tap(240, 160);
  ASSERT_EQ(slides->numChildren(), 2);
  rt.advance(100);
  // This tap lands 100 ms into the fade. Had it started a further change, two images would still
  // be there once the first fade-out is over.
  rt.tap(240, 160);
  rt.advance(RotatingImageDecorator::kFadeOutMs);
  EXPECT_EQ(shown(*slides), "b.png");
  EXPECT_EQ(slides->numChildren(), 1) << "the tap during the fade started no change";
}

TEST_F(RotatingImageDecoratorTest, TheCallerSeesEveryPhaseWithTheIndexAndTheTouchGoesNoFurther) {
  writePng("a.png");
  writePng("b.png");
  bool below = false;
  // Inserted before the slides and so below them. Its listener would claim a touch and set `below`
  // if one got through.
  auto under = platform::newGroup();
  under->addTouchListener([&](platform::TouchEvent&) { return below = true; });
  rt.stage().insert(under);
  std::vector<std::pair<int, platform::TouchPhase>> seen;
  // The show starts at image 2, so both the began and the ended phase must report index 2.
  auto slides =
      show({"a.png", "b.png"},
           {.imageTouchCallbackFxn =
                [&](int index, const platform::TouchEvent& e) { seen.emplace_back(index, e.phase); }},
           2);
  rt.tap(240, 160);
  EXPECT_EQ(seen, (std::vector<std::pair<int, platform::TouchPhase>>{{2, platform::TouchPhase::began},
                                                                     {2, platform::TouchPhase::ended}}));
  EXPECT_EQ(slides->numChildren(), 1) << "with a caller's function a tap changes nothing";
  EXPECT_FALSE(below);
}

TEST_F(RotatingImageDecoratorTest, ARandomStartChangesFirstAfterTwoAndAHalfSeconds) {
  for (const char* name : {"a.png", "b.png", "c.png"}) writePng(name);
  // A fixed seed makes the random start the same in each run; the checks ask only that it lies
  // between 1 and 3.
  platform::seedRandom(7);
  auto slides = show({"a.png", "b.png", "c.png"}, {}, 0);
  const int first = slides->currentIndex();
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 3);
  rt.advance(2499);
  EXPECT_EQ(slides->numChildren(), 1);
  rt.advance(1);
  EXPECT_EQ(slides->numChildren(), 2);
}

TEST_F(RotatingImageDecoratorTest, WithoutAnyLoadableImageTheDefaultShowsAndNothingChanges) {
  writePng("fallback.png");
  auto slides = show({"x.png", "y.png"}, {.defaultImage = "fallback.png"});
  EXPECT_TRUE(
      log.contains("DEBUG: RotatingImageDecorator:startShowingImages() - no images to show, trying to show "
                   "default fallback.png"));
  // The default is the only child, and neither ten seconds nor a tap may bring a second one.
  ASSERT_EQ(slides->numChildren(), 1);
  rt.advance(10000);
  rt.tap(240, 160);
  EXPECT_EQ(slides->numChildren(), 1);
}

TEST_F(RotatingImageDecoratorTest, CleanStopsTheChangesAndRemovesTheGroup) {
  writePng("a.png");
  writePng("b.png");
  auto slides = show({"a.png", "b.png"});
  // 100 ms past the first change the cross-fade is still under way, so clean() has to cancel
  // running transitions as well as the timer for the next change.
  rt.advance(kFirst + 100);
  slides->clean();
  rt.advance(10000);
  EXPECT_EQ(slides->parent(), nullptr);
  EXPECT_EQ(rt.transitions().activeCount(), 0);
}

}  // namespace
