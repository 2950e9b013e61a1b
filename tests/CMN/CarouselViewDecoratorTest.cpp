/*
 * Scrolls a ring of twelve panels by drags, timed steps, arrows and jumps, and checks that they
 * still form one unbroken row. The fixture keeps its own pointers to the panels in object order,
 * so positions from before and after a move can be compared object by object. Touches that the
 * carousel passes on to an object are recorded as text. Tests advance the runtime by hand, usually
 * by the length of one scroll step, so that single steps can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CMN/CarouselViewDecorator.h"
#include "CMN/DecoratorTest.h"
#include "platform/display/PaintedObject.h"

using platform::TouchPhase;

namespace {

// The width of one object, and the height on the screen at which the carousel stands and the
// fingers touch it.
constexpr double kW = 80, kY = 160;
constexpr int kCount = 12;  // spanning -320 to 560 at the start, wider than the 480 screen

class CarouselTest : public cmn::testing::DecoratorTest {
 protected:
  CarouselTest() { writePng("CMN/cmn_images/CMN_Arrow_Faded.png"); }

  // Appends to the panel list and does not empty it. A test that builds a second carousel must
  // clear the list first, because the checks look at its first twelve entries.
  std::shared_ptr<CMN::CarouselViewDecorator> makeCarousel(CMN::CarouselOptions options = {}) {
    std::vector<CMN::CarouselObject> objects;
    for (int i = 0; i < kCount; ++i) {
      auto panel = platform::make<platform::Rect>(kW, 100);
      panel->name = "panel" + std::to_string(i);
      // The index is captured by value, so each callback reports its own object, as in "6 began".
      objects.push_back({panel, [this, i](platform::DisplayObject&, const platform::TouchEvent& e) {
                           taps.push_back(std::to_string(i) + " " +
                                          std::string(platform::phaseName(e.phase)));
                         }});
      panels.push_back(panel);
    }
    auto carousel = platform::make<CMN::CarouselViewDecorator>();
    carousel->decorate(std::move(objects), kW, 100, 480, std::move(options));
    rt.stage().insert(carousel);
    carousel->y = kY;
    return carousel;
  }

  // No gap and no reordering: walking the ring from the leftmost object, each stands one width
  // right of the one before.
  void expectSeamless(const std::string& where) const {
    // Only the start of the walk varies, and the remainder by kCount carries it from object 11
    // back to object 0. With object 2 leftmost at -360, object 1 comes last and must stand at -360
    // + 11 * 80 = 520.
    const auto leftmost = std::min_element(panels.begin(), panels.end(),
                                           [](const auto& a, const auto& b) { return a->x < b->x; });
    const int first = static_cast<int>(leftmost - panels.begin());
    for (int k = 1; k < kCount; ++k) {
      const double expected = (*leftmost)->x + k * kW;
      ASSERT_NEAR(panels[(first + k) % kCount]->x, expected, 1e-6) << where << ", object " << k;
    }
  }
  std::vector<double> positions() const {
    std::vector<double> xs;
    for (const auto& p : panels) xs.push_back(p->x);
    return xs;
  }
  // Each step must move every object by `delta`, except an object that wraps round the ring.
  void expectStep(const std::vector<double>& before, double delta, const std::string& where) const {
    for (int i = 0; i < kCount; ++i) {
      const double moved = panels[i]->x - before[i];
      // A wrapped object is off by one whole ring, 12 * 80 = 960. In a step of -13 it moves by
      // +947, and 947 + 13 - 960 leaves 0.
      const double wrapped = std::abs(std::abs(moved - delta) - kCount * kW);
      EXPECT_TRUE(std::abs(moved - delta) < 1e-6 || wrapped < 1e-6)
          << where << ": object " << i << " moved " << moved;
    }
    // The loop accepts a wrap by whichever object makes it; this finds one that wrapped too early
    // or too late.
    expectSeamless(where);
  }

  // In object order, whatever their order on the screen.
  std::vector<std::shared_ptr<platform::Rect>> panels;
  std::vector<std::string> taps;
};

TEST_F(CarouselTest, TheFifthObjectStartsAtTheLeftEdge) {
  auto carousel = makeCarousel();
  EXPECT_EQ(panels[4]->x, 0);
  // Four widths of 80 lie between the first object and the left edge, which puts object 4 at 0.
  EXPECT_EQ(panels[0]->x, -320);
  EXPECT_EQ(carousel->leftIndex(), 4);
  // Object 10 starts at -320 + 10 * 80 = 480, the right edge of the screen.
  EXPECT_EQ(carousel->rightIndex(), 10);
}

TEST_F(CarouselTest, DraggingWrapsBothWaysWithoutAGapOrAJump) {
  auto carousel = makeCarousel();
  struct Move {
    double dx;
    int times;
  };
  // Far enough each way to go round the ring more than once, in uneven steps.
  const std::vector<Move> moves = {{-13, 200}, {37, 150}, {-kW, 30}, {kW * 2.5, 10}};
  // The moves add up to -2600, 5550, -2400 and 2000 units, each more than two rings of 960. The
  // carousel is not reset in between, so each drag starts from where the last one left the ring.
  for (const auto& m : moves) {
    // The finger may leave the screen; the carousel holds its focus.
    double fingerX = 240;
    rt.touch(TouchPhase::began, fingerX, kY);
    for (int i = 0; i < m.times; ++i) {
      const auto before = positions();
      fingerX += m.dx;
      rt.touch(TouchPhase::moved, fingerX, kY);
      // The very first move is 13 units, still short enough for a tap, and yet the objects must
      // follow it at once.
      expectStep(before, m.dx, "drag by " + std::to_string(m.dx));
    }
    rt.touch(TouchPhase::ended, fingerX, kY);
  }
}

TEST_F(CarouselTest, ADragOfTwoAndAHalfWidthsLeftMovesTheTwoLeftmostRound) {
  auto carousel = makeCarousel();
  rt.drag({{300, kY}, {250, kY}, {200, kY}, {100, kY}});
  // Object 0 would stand at -320 - 200 = -520; one ring of 960 further right is 440, the same as
  // 560 + 80 - 200.
  EXPECT_EQ(panels[0]->x, 560 + 80 - 200);
  EXPECT_EQ(panels[1]->x, 560 + 160 - 200);
  EXPECT_EQ(panels[2]->x, -160 - 200);
  expectSeamless("after the drag");
}

TEST_F(CarouselTest, ATouchWithinFifteenUnitsIsATapAndFurtherCancelsIt) {
  auto carousel = makeCarousel();
  // Object 6 stands at 160, spanning 120 to 200.
  rt.drag({{150, kY}, {155, kY}, {160, kY}});
  EXPECT_EQ(taps, (std::vector<std::string>{"6 began", "6 ended"}));
  taps.clear();
  // The move to 166 is 16 units from the start and cancels the touch, after which the lift at 170
  // sends the object no "ended".
  rt.drag({{150, kY}, {158, kY}, {166, kY}, {170, kY}});
  EXPECT_EQ(taps, (std::vector<std::string>{"6 began", "6 cancelled"}));
}

TEST_F(CarouselTest, MoveObjsScrollsInTenStepsWrappingAsItGoes) {
  for (const double delta : {-6.0, 37.0}) {
    panels.clear();
    auto carousel = makeCarousel();
    for (int step = 1; step <= 10; ++step) {
      // A duration of 1000 over ten steps gives one step for each advance of 100. Had the call
      // itself moved the objects, the total checked after the loop would be off.
      if (step == 1) carousel->moveObjs(1000, delta);
      const auto before = positions();
      rt.advance(100);
      expectStep(before, delta, "step " + std::to_string(step));
    }
    const auto before = positions();
    rt.advance(500);
    EXPECT_EQ(positions(), before) << "ten steps only";
    // Object 4 starts at 0 and does not wrap on either run, so its place is the plain sum: -60 or
    // 370.
    EXPECT_NEAR(panels[4]->x, 10 * delta, 1e-9);
    carousel->clean();
  }
}

TEST_F(CarouselTest, ArrowsScrollUntilTheFormerEdgeObjectReachesTheOtherEdge) {
  struct Case {
    bool left;
    double arrowX;
    double delta;
    // The object whose crossing ends the scroll: the right arrow brings object 10 from 480 to 0,
    // the left arrow takes object 4 from 0 to 480.
    int crossing;
  };
  // 480 units to cross at 60 a step: eight steps of the ten.
  const std::vector<Case> cases = {{false, 456, -60, 10}, {true, 24, 60, 4}};
  for (const auto& c : cases) {
    panels.clear();
    int callbacks = 0;
    auto carousel = makeCarousel({.showArrows = true, .arrowCallBack = [&] { ++callbacks; }});
    rt.tap(c.arrowX, kY);
    // The callback runs on the tap, before the first scroll step.
    EXPECT_EQ(callbacks, 1);
    for (int step = 0; step < 8; ++step) {
      const auto before = positions();
      rt.advance(100);
      expectStep(before, c.delta, "arrow step");
    }
    EXPECT_EQ(c.left ? carousel->rightIndex() : carousel->leftIndex(), c.crossing);
    const auto before = positions();
    // Long enough for the two steps left of the ten to run if the scroll had not been stopped.
    rt.advance(500);
    EXPECT_EQ(positions(), before) << "stopped once the object crossed";
    EXPECT_EQ(c.left ? carousel->leftArrow()->getPressState() : carousel->rightArrow()->getPressState(),
              "cancel");
    carousel->clean();
  }
}

TEST_F(CarouselTest, JumpToPanelNumSnapsTheObjectToTheLeftEdge) {
  auto carousel = makeCarousel();
  // Panel numbers count from 1, so panel 11 is object 10, which starts at 480.
  carousel->jumpToPanelNum(11);
  EXPECT_EQ(panels[10]->x, 480) << "only a snapping jump moves";
  carousel->jumpToPanelNum(11, {.snapImmediately = true});
  EXPECT_EQ(panels[10]->x, 0);
  EXPECT_EQ(carousel->leftIndex(), 10);
  expectSeamless("after the jump");
  // With twelve objects 13 is the first number past the end, and it is logged as an error.
  carousel->jumpToPanelNum(13, {.snapImmediately = true});
  EXPECT_TRUE(log.contains("ERROR: CarouselViewDecorator.jumpToPanelNum() no panel 13"));
}

TEST_F(CarouselTest, ObjectsWithoutAWidthAreRefusedAndNothingScrolls) {
  auto panel = platform::make<platform::Rect>(10, 10);
  auto carousel = platform::make<CMN::CarouselViewDecorator>();
  carousel->decorate({{panel, nullptr}}, 0, 100, 480);
  rt.stage().insert(carousel);
  EXPECT_TRUE(log.contains("ERROR: CarouselViewDecorator.decorate() the objects need a width above 0"));
  // After the refusal the carousel holds no objects, and scrolling, touching and cleaning it must
  // still be harmless.
  carousel->moveObjs(300, -5);
  rt.drag({{100, 160}, {50, 160}});
  rt.advance(400);
  EXPECT_EQ(panel->parent(), nullptr);
  carousel->clean();
}

TEST_F(CarouselTest, CleanStopsScrollingAndTakesNoMoreTouches) {
  auto carousel = makeCarousel({.showArrows = true});
  carousel->moveObjs(1000, -6);
  // Stops in the middle of the scroll, after two of its ten steps, so that a timer is still
  // running when clean() is called.
  rt.advance(250);
  carousel->clean();
  const auto before = positions();
  rt.advance(1000);
  // On a live carousel this short drag would count as a tap and be recorded.
  rt.drag({{150, kY}, {155, kY}});
  EXPECT_EQ(positions(), before);
  EXPECT_TRUE(taps.empty());
  EXPECT_EQ(rt.timers().activeCount(), 0);
}

}  // namespace
