/*
 * Drives a row of 200 x 200 panels with simulated touches and a simulated clock, then reads back
 * the row's position, the current panel number and the phases each panel heard. The fixture puts a
 * listening rectangle on the stage before the scroller, so a touch the scroller lets through is
 * counted below it. Positions run downwards from 0: panel n is centred when the row stands at -(n
 * - 1) x 200. Animated scrolls need the clock to run, so tests call rt.advance() before they read
 * the settled place. Table tests build a new scroller for each case and clean it before the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "CMN/PanelScrollViewDecorator.h"
#include "platform/display/Image.h"
#include "platform/input/Input.h"

using platform::Point;
using platform::TouchPhase;

namespace {

// The scroller sits in the middle of the 480 x 320 screen; its panels are 200 x 200.
constexpr double kCX = 240, kCY = 160, kPanel = 200;

// A panel that writes down what it is told.
class Panel : public platform::Group, public CMN::TapHandler {
 public:
  Panel() { insert(platform::newRect(0, 0, kPanel, kPanel)); }
  bool tapHandler(const CMN::PanelTapEvent& event) override {
    events.push_back(event);
    phases.push_back(event.phase);
    return answer;
  }
  std::vector<CMN::PanelTapEvent> events;
  std::vector<std::string> phases;
  // Given back for every phase alike; the drag-out test sets it to true so that the panel takes
  // the touch.
  bool answer = false;
};

using Phases = std::vector<std::string>;

class ScrollerTest : public cmn::testing::DecoratorTest {
 protected:
  ScrollerTest() {
    writePng("CMN/cmn_images/CMN_Arrow_Faded.png");
    below->addTouchListener([this](platform::TouchEvent& e) {
      // Counting only the start makes a whole tap or drag add one, however many moves it has.
      if (e.phase == TouchPhase::began) ++touchesBelow;
      return true;
    });
    rt.stage().insert(below);
  }

  // Until a test inserts or removes a panel, panels and list hold the same objects in the same
  // order. Only panels is cleared here: list is emptied by the scroller's clean(), so a test that
  // makes a second scroller must clean the first, or the old panels would still head the new row.
  std::shared_ptr<CMN::PanelScrollViewDecorator> makeScroller(int count,
                                                              CMN::PanelScrollViewOptions options = {}) {
    panels.clear();
    for (int i = 0; i < count; ++i) {
      auto panel = platform::make<Panel>();
      panels.push_back(panel);
      list->push_back(panel);
    }
    auto scroller = platform::make<CMN::PanelScrollViewDecorator>();
    scroller->decorate(list, kPanel, kPanel, std::move(options));
    rt.stage().insert(scroller);
    scroller->x = kCX;
    scroller->y = kCY;
    return scroller;
  }

  // Content x of a point `a` units along panel `number` from its centre, with the row at `rowPos`.
  static double xOn(int number, double a = 0, double rowPos = 0) {
    // With the row at 0, panel 2 is centred at 240 + 200 = 440; with the row at -200 the same
    // panel is centred at 240.
    return kCX + rowPos + (number - 1) * kPanel + a;
  }

  // 0: the first arrow, 1: the last.
  std::shared_ptr<CMN::ButtonDecorator> arrow(int which) {
    const char* name = which == 0 ? CMN::PanelScrollViewDecorator::kFirstArrowName
                                  : CMN::PanelScrollViewDecorator::kLastArrowName;
    // A missing arrow throws instead of coming back as null, so callers can dereference the result
    // at once.
    if (auto found = rt.findByName<CMN::ButtonDecorator>(name)) return found;
    throw std::out_of_range(std::string("no ") + name);
  }
  bool arrowShown(int which) { return support::isShown(*arrow(which)); }

  std::shared_ptr<CMN::PanelList> list = std::make_shared<CMN::PanelList>();
  std::vector<std::shared_ptr<Panel>> panels;
  // Whatever lies under the scroller: it hears every touch the scroller does not take.
  std::shared_ptr<platform::Rect> below = platform::newRect(kCX, kCY, 480, 320);
  int touchesBelow = 0;
};

// Each path moves slowly, at 100 units a second or less, so that distance alone decides where the
// row settles and no fling joins in. The half-way mark is 100 units, half a panel: 120 goes on to
// -200, while exactly 100 falls back to 0.
TEST_F(ScrollerTest, RowFollowsTheFingerAndAReleasedDragSettlesOnTheNearestPanel) {
  struct Case {
    const char* name;
    std::vector<Point> path;
    double stepMs;
    double afterDrag, settled;
  };
  const std::vector<Case> cases = {
      {"12 units stay where the finger left",
       {{240, 160}, {234, 160}, {228, 160}, {228, 160}},
       100,
       -12,
       -12},
      {"16 units slowly snap back", {{240, 160}, {232, 160}, {224, 160}, {224, 160}}, 100, -16, 0},
      {"past half way, the next panel",
       {{240, 160}, {200, 160}, {160, 160}, {120, 160}, {120, 160}},
       500,
       -120,
       -200},
      {"exactly half way, the lower one", {{240, 160}, {190, 160}, {140, 160}, {140, 160}}, 500, -100, 0},
      {"across moves do not scroll", {{240, 160}, {240, 200}, {240, 100}, {240, 100}}, 100, 0, 0},
  };
  for (const auto& c : cases) {
    auto scroller = makeScroller(3);
    touchPath(c.path, c.stepMs);
    // Read before the clock runs on, while the row is still where the finger left it; the second
    // reading, a second later, shows where it settles.
    EXPECT_EQ(scroller->getPanelGrpPos(), c.afterDrag) << c.name;
    rt.advance(1000);
    EXPECT_EQ(scroller->getPanelGrpPos(), c.settled) << c.name;
    scroller->clean();
  }
}

// The limit between a tap and a drag lies between 12 and 16 units: the shorter drag still ends as
// a tap, the longer one cancels it. In the last case y = 265 is 105 from the centre, 5 past the
// panel's edge, and coming back does not revive the tap.
TEST_F(ScrollerTest, ATapReachesThePanelAndADragCancelsIt) {
  struct Case {
    const char* name;
    std::vector<Point> path;
    Phases phases;
  };
  const std::vector<Case> cases = {
      {"tap", {{240, 160}, {240, 160}}, {"began", "ended"}},
      {"drag of 12", {{240, 160}, {234, 160}, {228, 160}, {228, 160}}, {"began", "ended"}},
      {"drag of 16", {{240, 160}, {232, 160}, {224, 160}, {224, 160}}, {"began", "cancelled"}},
      {"out of the panels' band and back",
       {{240, 160}, {240, 265}, {240, 160}, {240, 160}},
       {"began", "cancelled"}},
  };
  for (const auto& c : cases) {
    auto scroller = makeScroller(3);
    touchPath(c.path, 50);
    EXPECT_EQ(panels[0]->phases, c.phases) << c.name;
    // The event carries the content x of the touch, not an offset from the panel's centre, which
    // would be 0 here.
    EXPECT_EQ(panels[0]->events.front().x, 240) << c.name;
    EXPECT_FALSE(panels[0]->events.front().id) << c.name << ": ids are for the drag-out model";
    EXPECT_EQ(touchesBelow, 0) << c.name;
    scroller->clean();
  }
}

TEST_F(ScrollerTest, ATapThatLiftsBesideThePanelIsCancelledAndTheNextTapBeginsAgain) {
  auto scroller = makeScroller(3);
  // Panel 1 ends at x = 340, so this touch starts at 335 and lifts at 350, which already lies over
  // panel 2. That panel must hear nothing, because the touch belongs to the panel it began on.
  rt.touch(TouchPhase::began, xOn(1, 95), kCY);
  rt.touch(TouchPhase::ended, xOn(1, 110), kCY);  // 10 units past the edge, 15 from the start
  rt.tap(xOn(1), kCY);
  EXPECT_EQ(panels[0]->phases, (Phases{"began", "cancelled", "began", "ended"}));
  EXPECT_TRUE(panels[1]->phases.empty());

  rt.touch(TouchPhase::began, xOn(1), kCY);
  rt.touch(TouchPhase::cancelled, xOn(1), kCY);
  EXPECT_EQ(panels[0]->phases.back(), "cancelled") << "a touch the system cancels is no tap";
}

// The speed at release picks the panel, beyond what distance alone would give. At -400 with 50 ms
// steps the finger moves 5 x 20 = 100 units, exactly half a panel, which a slow drag would settle
// back to 3; here it reaches 4. At -300 the row stays on 3. The cases from panels 8 and 2 stop at
// the ends of the row, 10 and 1.
TEST_F(ScrollerTest, AFlingTravelsPanelsByItsSpeed) {
  // Five samples `stepMs` apart at a constant speed, from `startA` along panel `from`; every path is
  // released over panel `from`.
  struct Case {
    int from;
    double speed;
    double stepMs;
    double startA;
    int settles;
  };
  const std::vector<Case> cases = {
      {3, -400, 50, 50, 4}, {3, -2500, 10, 90, 9},  {3, 400, 50, -50, 2},  {3, -1200, 50, 50, 6},
      {3, -300, 50, 50, 3}, {8, -2500, 10, 90, 10}, {2, 2500, 10, -90, 1},
  };
  for (const auto& c : cases) {
    auto scroller = makeScroller(10);
    scroller->jumpToPanelNum(c.from, {.snapImmediately = true});
    const double dx = c.speed * c.stepMs / 1000;
    // The row has already jumped, so its position must go into the start point. For panel 3 the
    // row is at -400, and startA = 50 gives 240 - 400 + 400 + 50 = 290 on the screen.
    const double start = xOn(c.from, c.startA, scroller->getPanelGrpPos());
    std::vector<Point> path;
    // Six points make five equal steps, which keeps the speed constant up to the release.
    for (int i = 0; i <= 5; ++i) path.push_back({start + i * dx, kCY});
    touchPath(path, c.stepMs);
    rt.advance(1000);
    EXPECT_EQ(scroller->getCurrentPanelNum(), c.settles) << c.speed << " from " << c.from;
    EXPECT_EQ(scroller->getPanelGrpPos(), -(c.settles - 1) * kPanel) << c.speed << " from " << c.from;
    scroller->clean();
  }
}

// Requests beyond the range are brought to its nearest end rather than ignored. The limits are
// panel numbers counted from 1, like the argument of the jump: with minPanelIdx = 3 a jump to 0
// settles on panel 3, at -400.
TEST_F(ScrollerTest, JumpsStayInsideTheSettleRange) {
  struct Case {
    CMN::PanelScrollViewOptions options;
    int to;
    int settles;
  };
  const std::vector<Case> cases = {
      {{}, 0, 1}, {{}, 99, 10}, {{.minPanelIdx = 3}, 0, 3}, {{.maxPanelIdx = 7}, 99, 7}, {{}, 4, 4},
  };
  for (const auto& c : cases) {
    auto scroller = makeScroller(10, c.options);
    scroller->jumpToPanelNum(c.to);
    rt.advance(2000);
    EXPECT_EQ(scroller->getPanelGrpPos(), -(c.settles - 1) * kPanel) << c.to;
    EXPECT_EQ(scroller->getCurrentPanelNum(), c.settles) << c.to;
    scroller->clean();
  }
}

TEST_F(ScrollerTest, ScrollsEaseOutAlongACircleAfterTheirDelay) {
  auto scroller = makeScroller(3);
  scroller->jumpToPanelNum(3);
  rt.advance(1000);
  EXPECT_NEAR(scroller->getPanelGrpPos(), -2 * kPanel * std::sqrt(0.75), 1e-6) << "jumps take 2000 ms";
  scroller->jumpToPanelNum(1, {.snapImmediately = true});
  scroller->jumpToPanelNum(2, {.transitionDelay = 300, .transitionDuration = 1000});
  rt.advance(299);
  EXPECT_EQ(scroller->getPanelGrpPos(), 0);
  // 299 + 501 = 800 ms, less the delay of 300, leaves 500 of the 1000 ms: half way again, which
  // shows that the delay is not counted as part of the duration.
  rt.advance(501);
  EXPECT_NEAR(scroller->getPanelGrpPos(), -kPanel * std::sqrt(0.75), 1e-6);
  // The scroll to panel 2 still has 500 ms to run. If the snap did not stop it, the next second
  // would pull the row away from -400.
  scroller->jumpToPanelNum(3, {.snapImmediately = true});
  EXPECT_EQ(scroller->getPanelGrpPos(), -2 * kPanel);
  rt.advance(1000);
  EXPECT_EQ(scroller->getPanelGrpPos(), -2 * kPanel) << "the snap stopped the running scroll";
  EXPECT_EQ(scroller->getCurrentPanelNum(), 3);
}

TEST_F(ScrollerTest, ArrowsStepThroughThePanelsAndHideAtTheEnds) {
  auto scroller = makeScroller(3, {.showArrows = true, .arrowScale = 2});
  ASSERT_EQ(rt.findByType<CMN::ButtonDecorator>().size(), 2u);
  const auto first = arrow(0)->image()->as<platform::Image>();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->file().path.ends_with("CMN_Arrow_Faded.png"));
  EXPECT_EQ(first->imageWidth, 110);
  EXPECT_EQ(first->imageHeight, 128);
  EXPECT_EQ(arrow(0)->rotation, 180);
  // Arrow positions are relative to the scroller, 75 units in from the screen's edges. The last
  // arrow's 165 is therefore at 240 + 165 = 405 on the screen, where the taps below land.
  EXPECT_EQ(arrow(0)->x, -240 + 75);
  EXPECT_EQ(arrow(1)->x, 240 - 75);
  // Both arrows start hidden; the first jump, even one to the panel already shown, brings out
  // those that lead somewhere.
  EXPECT_FALSE(arrowShown(0));
  EXPECT_FALSE(arrowShown(1));

  scroller->jumpToPanelNum(1, {.snapImmediately = true});
  EXPECT_FALSE(arrowShown(0));
  EXPECT_TRUE(arrowShown(1));
  rt.tap(kCX + 165, kCY);
  rt.advance(1100);
  EXPECT_EQ(scroller->getCurrentPanelNum(), 2);
  EXPECT_TRUE(arrowShown(0));
  EXPECT_TRUE(arrowShown(1));
  rt.tap(kCX + 165, kCY);
  rt.advance(1100);
  EXPECT_EQ(scroller->getCurrentPanelNum(), 3);
  EXPECT_TRUE(arrowShown(0));
  EXPECT_FALSE(arrowShown(1));
  rt.tap(kCX - 165, kCY);
  rt.advance(1100);
  EXPECT_EQ(scroller->getCurrentPanelNum(), 2);
  // Panel 2 lay under the first and third taps: at 405 with the row at 0, and at 75 with the row
  // at -400. Its empty record shows that the arrow above it kept them.
  EXPECT_TRUE(panels[1]->phases.empty()) << "the arrows took those taps";

  touchPath({{240, 160}, {220, 160}, {200, 160}}, 50);
  EXPECT_FALSE(arrowShown(0)) << "a drag hides the arrows";
  EXPECT_FALSE(arrowShown(1));
}

// The single panel is both the first and the last, so neither arrow has anywhere to lead. Jumps to
// 0 and 5 end on panel 1 as well.
TEST_F(ScrollerTest, WithOnePanelEveryScrollHidesBothArrows) {
  auto scroller = makeScroller(1, {.showArrows = true});
  for (int to : {1, 0, 5}) {
    scroller->jumpToPanelNum(to, {.transitionDuration = 100});
    rt.advance(100);
    EXPECT_FALSE(arrowShown(0)) << to;
    EXPECT_FALSE(arrowShown(1)) << to;
  }
}

TEST_F(ScrollerTest, TouchesOutsideThePanelsPassToWhatLiesBelow) {
  auto scroller = makeScroller(1);
  // The panel reaches 100 units from its centre each way. These points lie 50 units past its sides
  // and 10 below it, still within the rectangle underneath.
  for (const Point at : {Point{xOn(1, 150), kCY}, Point{xOn(1, -150), kCY}, Point{kCX, kCY + 110}}) {
    touchesBelow = 0;
    rt.tap(at.x, at.y);
    EXPECT_EQ(touchesBelow, 1) << at.x << "," << at.y;
  }
  EXPECT_TRUE(panels[0]->phases.empty());
}

// While deactivated, a jump is still accepted but leaves the arrows hidden. activate() then shows
// both without looking at the position, unlike a jump to panel 1, which hides the first.
TEST_F(ScrollerTest, DeactivatedLetsTouchesThroughAndActivateShowsBothArrows) {
  auto scroller = makeScroller(3, {.showArrows = true});
  scroller->jumpToPanelNum(1, {.snapImmediately = true});
  scroller->deactivate();
  EXPECT_FALSE(arrowShown(0));
  EXPECT_FALSE(arrowShown(1));
  touchPath({{240, 160}, {100, 160}, {100, 160}}, 50);
  EXPECT_EQ(touchesBelow, 1);
  EXPECT_EQ(scroller->getPanelGrpPos(), 0);
  EXPECT_TRUE(panels[0]->phases.empty());
  scroller->jumpToPanelNum(2, {.snapImmediately = true});
  EXPECT_FALSE(arrowShown(0)) << "a deactivated scroller changes no arrow";

  scroller->jumpToPanelNum(1, {.snapImmediately = true});
  scroller->activate();
  EXPECT_TRUE(arrowShown(0)) << "even on panel 1";
  EXPECT_TRUE(arrowShown(1));
  rt.tap(kCX, kCY);
  EXPECT_EQ(panels[0]->phases, (Phases{"began", "ended"}));
}

TEST_F(ScrollerTest, DeactivatingMidTapCancelsTheSelectedPanelAndSettles) {
  auto scroller = makeScroller(3);
  rt.touch(TouchPhase::began, 240, 160, 1);
  rt.touch(TouchPhase::moved, 235, 160, 1);
  // The cancel must come from deactivate() itself, while the finger is still down. The release
  // that follows adds no second phase, and the row, dragged 5 units, is back at 0 afterwards.
  scroller->deactivate();
  EXPECT_EQ(panels[0]->phases, (Phases{"began", "cancelled"}));
  rt.touch(TouchPhase::ended, 235, 160, 1);
  rt.advance(1000);
  EXPECT_EQ(scroller->getPanelGrpPos(), 0);
  scroller->activate();
  rt.tap(kCX, kCY);
  EXPECT_EQ(panels[0]->phases, (Phases{"began", "cancelled", "began", "ended"}))
      << "the panel can be tapped again";
}

TEST_F(ScrollerTest, TapNavigationScrollsToTheTouchedNeighbourAndHintsWithItsArrow) {
  auto scroller = makeScroller(3, {.enableTapNavigation = true, .showArrows = true});
  scroller->jumpToPanelNum(1, {.snapImmediately = true});
  // Panel 2 spans 340 to 540 while panel 1 is current, so its visible part can be touched at 440.
  // The arrow shows as pressed during the touch, although the touch is meant for the neighbour.
  rt.touch(TouchPhase::began, xOn(2), kCY);
  const auto last = arrow(1)->as<CMN::ButtonDecorator>();
  EXPECT_EQ(last->getPressState(), "press");
  rt.touch(TouchPhase::ended, xOn(2), kCY);
  rt.advance(1000);
  EXPECT_EQ(scroller->getCurrentPanelNum(), 2);
  EXPECT_TRUE(panels[1]->phases.empty()) << "only the current panel takes taps";
  rt.tap(kCX, kCY);
  EXPECT_EQ(panels[1]->phases, (Phases{"began", "ended"}));
}

// Leaving the panels' band sends "ended", and the panel's answer to that phase decides who keeps
// the touch. This panel also answers true to "began" and "moved", yet the scroller goes on
// handling the touch until then. After the handover, later moves neither scroll the row nor reach
// the panel through the scroller.
TEST_F(ScrollerTest, DragOutModelHandsTheTouchToAPanelThatTakesIt) {
  auto scroller = makeScroller(3, {.touchBehavior = 2});
  panels[0]->answer = true;
  rt.touch(TouchPhase::began, 240, 160, 7);
  rt.touch(TouchPhase::moved, 230, 170, 7);
  rt.touch(TouchPhase::moved, 220, 265, 7);  // out of the band: the row stays
  EXPECT_EQ(scroller->getPanelGrpPos(), -10);
  EXPECT_EQ(panels[0]->phases, (Phases{"began", "moved", "ended"}));
  EXPECT_EQ(panels[0]->events.back().id, 7);
  EXPECT_EQ(rt.input().focusOf(7), nullptr) << "the touch now belongs to the panel";
  rt.touch(TouchPhase::moved, 100, 160, 7);
  rt.touch(TouchPhase::ended, 100, 160, 7);
  EXPECT_EQ(scroller->getPanelGrpPos(), -10);
  EXPECT_EQ(panels[0]->phases.size(), 3u);

  panels[1]->answer = false;
  scroller->jumpToPanelNum(2, {.snapImmediately = true});
  // Declining makes "ended" provisional: the panel hears "moved" when the finger comes back and
  // "cancelled" at the release, so a handler must cope with phases after "ended".
  rt.touch(TouchPhase::began, 240, 160, 8);
  rt.touch(TouchPhase::moved, 240, 265, 8);
  rt.touch(TouchPhase::moved, 240, 160, 8);
  rt.touch(TouchPhase::ended, 240, 160, 8);
  EXPECT_EQ(panels[1]->phases, (Phases{"began", "ended", "moved", "cancelled"}))
      << "a panel that declines stays selected";
}

TEST_F(ScrollerTest, DragOutModelCancelsWhenAnotherFingerScrollsThePanelAway) {
  auto scroller = makeScroller(3, {.touchBehavior = 2});
  rt.touch(TouchPhase::began, 240, 160, 1);
  rt.touch(TouchPhase::began, 260, 160, 2);
  // The row follows the second finger. After 60 units panel 1 spans 80 to 280 and still holds the
  // first finger at 240; after 160 units it spans -20 to 180 and has left it, so the tap is
  // cancelled although that finger never moved.
  rt.touch(TouchPhase::moved, 200, 160, 2);
  EXPECT_TRUE(panels[0]->phases.back() == "began") << "still under the first finger";
  rt.touch(TouchPhase::moved, 100, 160, 2);
  EXPECT_EQ(panels[0]->phases, (Phases{"began", "cancelled"}));
  rt.touch(TouchPhase::ended, 240, 160, 1);
  rt.touch(TouchPhase::ended, 100, 160, 2);
  EXPECT_EQ(panels[0]->phases.size(), 2u);
}

TEST_F(ScrollerTest, VerticalRowsScrollAlongYWithTheirArrowsAboveAndBelow) {
  auto scroller = makeScroller(3, {.direction = "vertical", .showArrows = true});
  EXPECT_EQ(panels[1]->y, kPanel);
  EXPECT_EQ(panels[1]->x, 0);
  EXPECT_EQ(arrow(0)->y, -160 + 75);
  EXPECT_EQ(arrow(0)->rotation, 270);
  EXPECT_EQ(arrow(1)->y, 160 - 75);
  EXPECT_EQ(arrow(1)->rotation, 90);
  // The finger ends 130 units above the centre, beyond the panel's own edge, without ending the
  // scroll: in a vertical row the band is measured across x. 130 is past half a panel, so the row
  // goes on to panel 2.
  touchPath({{240, 160}, {240, 100}, {240, 30}, {240, 30}}, 500);
  EXPECT_EQ(scroller->getPanelGrpPos(), -130);
  rt.advance(1000);
  EXPECT_EQ(scroller->getCurrentPanelNum(), 2);
  EXPECT_EQ(scroller->getPanelGrpPos(), -kPanel);
}

TEST_F(ScrollerTest, InsertingAndRemovingPanelsLaysTheRowOutAgain) {
  auto scroller = makeScroller(3);
  auto extra = platform::make<Panel>();
  EXPECT_TRUE(scroller->insertPanelObj(extra));
  EXPECT_EQ(list->front(), extra);
  EXPECT_EQ(extra->x, 0);
  EXPECT_EQ(panels[2]->x, 3 * kPanel);
  // Inserting a panel that is already in the list moves it instead of adding it twice, so the size
  // stays 4. pos counts from 1: position 3 is index 2, at x = 400.
  EXPECT_TRUE(scroller->insertPanelObj(extra, {.pos = 3}));
  EXPECT_EQ(list->size(), 4u);
  EXPECT_EQ((*list)[2], extra);
  EXPECT_EQ(extra->x, 2 * kPanel);
  // The highest settle panel is kept apart from the list's length: it stays 3 with four panels and
  // drops to 2 when a removal leaves three.
  scroller->jumpToPanelNum(99, {.snapImmediately = true});
  EXPECT_EQ(scroller->getCurrentPanelNum(), 3) << "inserting keeps the highest settle panel";

  EXPECT_TRUE(scroller->removePanelObj(panels[0]));
  EXPECT_FALSE(scroller->removePanelObj(panels[0]));
  EXPECT_EQ(list->size(), 3u);
  EXPECT_EQ(panels[1]->x, 0);
  EXPECT_TRUE(panels[0]->isOnStage()) << "the caller removes it";
  scroller->jumpToPanelNum(99, {.snapImmediately = true});
  EXPECT_EQ(scroller->getCurrentPanelNum(), 2) << "removing lowers the highest settle panel";
}

TEST_F(ScrollerTest, BackgroundTilesCoverTheRowWithMarginsBehindThePanels) {
  writePng("images/tile.png");
  makeScroller(3, {.scrollableBackgroundData = CMN::ScrollableBackground{"images/tile.png", 100, 50, 20}});
  const auto tiles = rt.findByImage("tile.png");
  // 3 x 570 + max(570, 3 x 200) = 2310 units of 100.
  ASSERT_EQ(tiles.size(), 24u);
  EXPECT_EQ(tiles.front()->x, -1.5 * 570 + 50);
  EXPECT_EQ(tiles.back()->x, -1.5 * 570 + 23.5 * 100);
  EXPECT_EQ(tiles.front()->y, 20);
  // Tiles and panels share one parent, so the order of their indexes decides which is drawn
  // behind.
  EXPECT_LT(tiles.back()->parent()->indexOf(tiles.back().get()),
            tiles.back()->parent()->indexOf(panels[0].get()));
}

// Cleans at the worst moment, with a finger down and a scroll part way. The plain rectangle has no
// tap handler and shows that such panels are released too.
TEST_F(ScrollerTest, ACleanedScrollerReleasesEverythingAndTakesNoMoreTouches) {
  auto scroller = makeScroller(3, {.showArrows = true});
  auto plain = platform::newRect(0, 0, 10, 10);
  scroller->insertPanelObj(plain, {.pos = 4});
  rt.touch(TouchPhase::began, kCX, kCY);
  scroller->jumpToPanelNum(3, {.transitionDuration = 1000});
  rt.advance(300);
  // Must be read before clean(); the comparison at the end then proves that the running scroll was
  // stopped and not just detached from view.
  const double stoppedAt = scroller->getPanelGrpPos();
  scroller->clean();
  EXPECT_TRUE(log.contains("DEBUG: CMN_PanelScrollViewDecorator.clean()"));
  EXPECT_EQ(log.count("DEBUG: ButtonDecorator.clean()"), 2);
  EXPECT_TRUE(list->empty());
  EXPECT_TRUE(panels[0]->isCleaned());
  EXPECT_FALSE(plain->isOnStage());
  EXPECT_FALSE(scroller->isOnStage());

  rt.touch(TouchPhase::moved, kCX - 100, kCY);
  rt.touch(TouchPhase::ended, kCX - 100, kCY);
  rt.tap(kCX, kCY);
  rt.advance(2000);
  // clean() sends no "cancelled" to the panel that was being touched, so a panel cannot count on a
  // closing phase.
  EXPECT_EQ(panels[0]->phases, (Phases{"began"}));
  EXPECT_EQ(scroller->getPanelGrpPos(), stoppedAt);
  // Only the tap made after the clean is counted: the first touch began on the scroller, and its
  // later phases are no new start.
  EXPECT_EQ(touchesBelow, 1);
}

}  // namespace
