/*
 * Checks where the hint arrow stands, how large and opaque it is, and what showing, hiding and
 * cleaning do to it. Each test puts a new arrow on the stage and decorates it before any other
 * call. The first test works through a table of distances; the others follow one arrow through its
 * calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PuzzleFixture.h"
#include "platform/display/Image.h"
#include "zadozudavu/HintArrowDecorator.h"

namespace zadozudavu {
namespace {

using namespace test;

class HintArrowTest : public PuzzleTest {};

TEST_F(HintArrowTest, ArrowGrowsAndFadesInWithTheGapAndNeverReachesBeyond65) {
  struct Case {
    double distance, centre, size;
  };
  // From 35 to 115 the rows fit a centre of distance / 2 + 7.5 and a size of (distance - 15) /
  // 100: 65 gives 40 and 0.5. At 15 the size is just 0, and 200 gives the same as 115, so both
  // values are capped there.
  const Case cases[] = {{0, 0, 0}, {15, 0, 0}, {35, 25, 0.2}, {65, 40, 0.5}, {115, 65, 1}, {200, 65, 1}};
  const double angle = M_PI / 2;  // straight down
  for (const Case& c : cases) {
    const auto arrow = onStage<HintArrowDecorator>();
    arrow->decorate();
    arrow->moveArrowTo(100, 50, c.distance, angle);
    if (c.centre > 0) {
      EXPECT_NEAR(arrow->x, 100, 1e-9) << c.distance;
      EXPECT_NEAR(arrow->y, 50 + c.centre, 1e-9) << c.distance;
    } else {
      // With no size the arrow is not placed at all: it stays at 0, 0 and not at the given 100,
      // 50. Its rotation is set all the same, as the check further down shows.
      EXPECT_EQ(arrow->x, 0) << c.distance;
      EXPECT_EQ(arrow->y, 0) << c.distance;
    }
    EXPECT_NEAR(arrow->alpha, c.size, 1e-9) << c.distance;
    EXPECT_NEAR(arrow->xScale, c.size, 1e-9) << c.distance;
    EXPECT_NEAR(arrow->yScale, c.size, 1e-9) << c.distance;
    EXPECT_NEAR(arrow->rotation, 90, 1e-9);
    EXPECT_EQ(arrow->isShowing(), c.size > 0) << c.distance;
  }
}

TEST_F(HintArrowTest, ShowRaisesTheArrowAboveItsNeighboursAndHideMakesItInvisible) {
  const auto arrow = onStage<HintArrowDecorator>();
  arrow->decorate({.arrowColor = platform::Color{1, 0.84, 0.13, 0.9}});
  EXPECT_EQ(arrow->alpha, 0);
  const auto picture = std::dynamic_pointer_cast<platform::Image>(arrow->child(0));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->fill, (platform::Color{1, 0.84, 0.13, 0.9}));
  EXPECT_EQ(picture->width(), 100);
  EXPECT_EQ(picture->height(), 28);
  // Added after the arrow and so drawn in front of it, which gives showArrow something to rise
  // above.
  const auto letter = onStage<platform::Group>();
  arrow->showArrow(0, 0, 200, 0);
  EXPECT_EQ(rt.stage().indexOf(arrow.get()), rt.stage().numChildren() - 1);
  EXPECT_TRUE(arrow->isShowing());
  arrow->hideArrow();
  EXPECT_FALSE(arrow->isShowing());
}

TEST_F(HintArrowTest, CleanRemovesTheArrowAndItsChildren) {
  const auto arrow = onStage<HintArrowDecorator>();
  arrow->decorate();
  // The listener is there only so that clean has one to remove. The picture is held separately
  // because the arrow has no children left to ask afterwards.
  arrow->child(0)->addTouchListener([](platform::TouchEvent&) { return true; });
  const auto picture = arrow->child(0);
  arrow->clean();
  EXPECT_TRUE(log.contains("DEBUG: HintArrowDecorator.clean()"));
  EXPECT_FALSE(arrow->isOnStage());
  EXPECT_EQ(arrow->numChildren(), 0);
  EXPECT_FALSE(picture->hasTouchListener());
}

}  // namespace
}  // namespace zadozudavu
