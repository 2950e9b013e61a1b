/*
 * Checks how display objects are held in groups and how position, scale, rotation, alpha and
 * anchors combine from parent to child. The tree tests build small groups by hand and compare
 * results with sums that can be followed on paper. The last two tests cover fitting the content to
 * a screen and setting a fill effect.
 */
#include <gtest/gtest.h>

#include "platform/core/DeviceRuntime.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"

using namespace platform;

namespace {

// An object has one parent at most, so the second insert also takes it out of the first group.
TEST(DisplayTree, InsertingAnObjectThatHasAParentMovesIt) {
  auto a = newGroup(), b = newGroup();
  auto r = newRect(0, 0, 1, 1);
  a->insert(r);
  b->insert(r);
  EXPECT_EQ(a->numChildren(), 0);
  EXPECT_EQ(b->numChildren(), 1);
  EXPECT_EQ(r->parent(), b.get());
}

// Removal only detaches the object: the test's shared pointer keeps it alive, with its position
// unchanged.
TEST(DisplayTree, RemovedObjectStaysValidRemovingTwiceDoesNothingAndItCanReturn) {
  auto g = newGroup();
  auto r = newRect(5, 6, 1, 1);
  g->insert(r);
  r->removeSelf();
  r->removeSelf();
  EXPECT_EQ(r->parent(), nullptr);
  EXPECT_EQ(r->x, 5);
  g->insert(r);
  EXPECT_EQ(g->child(0), r);
}

TEST(DisplayTree, OrderingInsertAtIndexToFrontToBack) {
  auto g = newGroup();
  auto a = newRect(0, 0, 1, 1), b = newRect(0, 0, 1, 1), c = newRect(0, 0, 1, 1);
  g->insert(a);
  g->insert(b);
  // Indexes count from 0, and index 0 is the back. An index past the end, as in child(7) below,
  // gives a null pointer.
  g->insert(0, c);
  EXPECT_EQ(g->children(), (std::vector<std::shared_ptr<DisplayObject>>{c, a, b}));
  c->toFront();
  b->toBack();
  EXPECT_EQ(g->children(), (std::vector<std::shared_ptr<DisplayObject>>{b, a, c}));
  EXPECT_EQ(g->child(7), nullptr);
}

TEST(DisplayTree, GroupSizeIsItsChildrensBoundsWithoutItsOwnScale) {
  auto g = newGroup();
  g->xScale = 3;
  auto left = newRect(0, 0, 20, 10), right = newRect(100, 0, 20, 10);
  right->xScale = 2;
  g->insert(left);
  g->insert(right);
  // Shapes are centred on their position. The left one covers -10 to 10, and the right one,
  // doubled to 40 wide, covers 80 to 120. The group's own scale of 3 does not count.
  EXPECT_EQ(g->width(), 10 + 100 + 20);  // from -10 to 120
  EXPECT_EQ(g->height(), 10);
}

TEST(DisplayTree, ContentCoordinatesWithRotationAndNegativeScale) {
  auto outer = newGroup();
  outer->x = 100, outer->y = 50, outer->rotation = 90;
  auto inner = newGroup();
  inner->x = 10, inner->xScale = -2;
  outer->insert(inner);
  const Point p = inner->localToContent(5, 0);  // -10 in outer's x, then rotated to +y
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(p.y, 50, 1e-9);
  // Inner's x of 10 gives (10, 3) in outer. A turn of 90 degrees makes that (-3, 10), and adding
  // (100, 50) gives (97, 60).
  const Point q = inner->localToContent(0, 3);
  EXPECT_NEAR(q.x, 97, 1e-9);
  EXPECT_NEAR(q.y, 60, 1e-9);
  const Point back = inner->contentToLocal(q.x, q.y);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 3, 1e-9);
}

TEST(DisplayTree, AlphaMultipliesDownTheTreeAndAnchorsPlaceTheShape) {
  auto g = newGroup();
  g->alpha = 0.5;
  auto r = newRect(0, 0, 40, 20);
  r->alpha = 0.5;
  // Puts the left edge at x and the bottom edge at y, so the shape extends 40 to the right and 20
  // upwards, where y is negative.
  r->anchorX = 0, r->anchorY = 1;
  g->insert(r);
  EXPECT_DOUBLE_EQ(r->contentAlpha(), 0.25);
  const Bounds b = r->contentBounds();
  EXPECT_EQ(b.xMin, 0);
  EXPECT_EQ(b.xMax, 40);
  EXPECT_EQ(b.yMin, -20);
  EXPECT_EQ(b.yMax, 0);
}

// The smaller of the two ratios to the 480 by 320 content is the scale, and the spare room is
// split evenly. At 1136 by 640 the scale is 2, the screen is 568 units wide, and half of the extra
// 88 puts the origin at -44.
TEST(DisplayMetrics, LetterboxCentresTheContentAndPicksTheSuffix) {
  struct Case {
    int w, h;
    double scale, originX, originY;
    const char* suffix;
  };
  const std::vector<Case> cases = {
      {480, 320, 1, 0, 0, ""},       {960, 640, 2, 0, 0, "@2x"},
      {1136, 640, 2, -44, 0, "@2x"}, {1024, 768, 2.1333333333, 0, -20, "@2x"},
      {720, 480, 1.5, 0, 0, "@2x"},  {715, 480, 1.4895833333, 0, -1.1188811189, ""},
  };
  for (const auto& c : cases) {
    DisplayMetrics m;
    m.setScreenSize(c.w, c.h);
    EXPECT_NEAR(m.scale(), c.scale, 1e-6) << c.w << "x" << c.h;
    EXPECT_NEAR(m.screenOriginX(), c.originX, 1e-6) << c.w << "x" << c.h;
    EXPECT_NEAR(m.screenOriginY(), c.originY, 1e-6) << c.w << "x" << c.h;
    EXPECT_EQ(m.imageSuffix(), c.suffix) << c.w << "x" << c.h;
  }
}

// Setting the same effect by name gives fresh parameters, so the amplitude of 9 is not carried
// over.
TEST(Filter, SettingTheEffectAgainResetsIt) {
  auto r = newRect(0, 0, 1, 1);
  auto wobble = r->setFillEffect("filter.wobble");
  wobble->amplitude = 9;
  EXPECT_EQ(r->setFillEffect("filter.wobble")->amplitude, 0);
}

}  // namespace
