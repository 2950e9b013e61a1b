/*
 * Sends taps, drags and touches of several fingers through a test runtime and checks which
 * listeners get them. A touch goes to the holder of its focus if there is one, otherwise to the
 * objects under the point from front to back, and on to their group, until a listener returns
 * true. Pad is the usual target: it notes each phase it receives, and a tap is two phases, so a
 * count of 2 means that one whole tap arrived. Keys follow the same rule of a listener taking the
 * event by returning true.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/input/Input.h"
#include "support/TestRuntime.h"

using namespace platform;

namespace {

// A 40 x 40 rect on the stage that records the phases it receives.
struct Pad {
  std::shared_ptr<Rect> rect;
  std::vector<std::string> phases;
  // What the listener returns: true keeps the touch from those further back, false records it and
  // lets it go on.
  bool consume = true;

  Pad(Group& parent, double x, double y) : rect(newRect(x, y, 40, 40)) {
    parent.insert(rect);
    // The listener holds the address of this Pad, so a Pad must not be copied or moved and has to
    // outlive the touches sent to its rect.
    rect->addTouchListener([this](TouchEvent& e) {
      phases.push_back(std::string(phaseName(e.phase)));
      return consume;
    });
  }
};

TEST(Touch, FrontMostListenerGetsTheTouchFirst) {
  support::TestRuntime rt;
  Pad back(rt.stage(), 100, 100), front(rt.stage(), 110, 100);
  // The rects cover 80 to 120 and 90 to 130 across, so 105 lies in both; the one inserted later is
  // in front.
  rt.tap(105, 100);
  EXPECT_EQ(front.phases.size(), 2u);
  EXPECT_TRUE(back.phases.empty());
  front.consume = false;
  rt.tap(105, 100);
  // The two phases are from the second tap alone, as the first one never got past the front pad.
  EXPECT_EQ(back.phases.size(), 2u);
}

TEST(Touch, HiddenOrTransparentObjectsNeverSwallowTheVisibleOnesTap) {
  struct Case {
    const char* name;
    std::function<void(DisplayObject&)> hide;
  };
  const std::vector<Case> cases = {{"invisible", [](DisplayObject& o) { o.isVisible = false; }},
                                   {"alpha 0", [](DisplayObject& o) { o.alpha = 0; }}};
  for (const auto& c : cases) {
    support::TestRuntime rt;
    // The hidden pad is inserted last and lies exactly over the visible one, so it would get the
    // tap first if hiding did not count.
    Pad visible(rt.stage(), 100, 100), hidden(rt.stage(), 100, 100);
    c.hide(*hidden.rect);
    rt.tap(100, 100);
    EXPECT_TRUE(hidden.phases.empty()) << c.name;
    EXPECT_EQ(visible.phases.size(), 2u) << c.name;
    // This flag lets an object take touches although it cannot be seen.
    hidden.rect->isHitTestable = true;
    rt.tap(100, 100);
    EXPECT_EQ(hidden.phases.size(), 2u) << c.name << " but hit-testable";
  }
}

TEST(Touch, NothingInsideAHiddenGroupTakesTouches) {
  support::TestRuntime rt;
  auto group = newGroup();
  rt.stage().insert(group);
  Pad inner(*group, 100, 100);
  // The pad itself stays visible; only its parent is hidden.
  group->isVisible = false;
  rt.tap(100, 100);
  EXPECT_TRUE(inner.phases.empty());
}

TEST(Touch, ObjectWithoutListenerDoesNotBlockTheButtonBelow) {
  support::TestRuntime rt;
  Pad button(rt.stage(), 100, 100);
  rt.stage().insert(newRect(100, 100, 200, 200));  // a picture on top, no listener
  rt.tap(100, 100);
  EXPECT_EQ(button.phases.size(), 2u);
}

TEST(Touch, AnyAlphaAboveZeroHitsAndEdgesCount) {
  support::TestRuntime rt;
  Pad pad(rt.stage(), 100, 100);
  pad.rect->alpha = 0.01;
  pad.rect->setFillColor(1, 1, 1, 0);  // the fill's own alpha does not matter
  rt.tap(120, 120);                    // the corner
  EXPECT_EQ(pad.phases.size(), 2u);
  // The right edge is at 120 and still belongs to the rect; half a unit further does not.
  rt.tap(120.5, 100);
  EXPECT_EQ(pad.phases.size(), 2u);
}

TEST(Touch, GroupListenerRunsAfterItsHitDescendants) {
  support::TestRuntime rt;
  auto group = newGroup();
  rt.stage().insert(group);
  Pad child(*group, 100, 100);
  // Both listeners on the child return false, otherwise the touch would not reach the group.
  child.consume = false;
  std::vector<std::string> order;
  child.rect->addTouchListener([&](TouchEvent&) {
    order.push_back("child");
    return false;
  });
  group->addTouchListener([&](TouchEvent&) {
    order.push_back("group");
    return true;
  });
  rt.touch(TouchPhase::began, 100, 100);
  EXPECT_EQ(order, (std::vector<std::string>{"child", "group"}));
  order.clear();
  rt.touch(TouchPhase::began, 300, 300);  // outside every child: the group is not hit
  EXPECT_TRUE(order.empty());
}

TEST(Touch, FocusHoldsThroughADragOutOfTheObject) {
  support::TestRuntime rt;
  Pad pad(rt.stage(), 100, 100), other(rt.stage(), 300, 100);
  // The pad only records and leaves the touch to the second listener, which takes the focus on
  // began.
  pad.consume = false;
  pad.rect->addTouchListener([&](TouchEvent& e) {
    if (e.phase == TouchPhase::began) rt.input().setFocus(pad.rect, e.id);
    return true;
  });
  // Three points give one began, two moves and an ended. The last point is on the other pad, which
  // gets nothing because the focus goes before the hit test.
  rt.drag({{100, 100}, {200, 100}, {300, 100}});
  EXPECT_EQ(pad.phases, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
  EXPECT_TRUE(other.phases.empty());
}

TEST(Touch, TwoFingersOnTwoObjectsEachKeepTheirOwnFocus) {
  support::TestRuntime rt;
  Pad a(rt.stage(), 100, 100), b(rt.stage(), 300, 100);
  for (Pad* p : {&a, &b}) {
    p->consume = false;
    // The pointer p is captured by value, as the loop variable is gone when the touches arrive;
    // the pads themselves live on to the end of the test.
    p->rect->addTouchListener([&rt, p](TouchEvent& e) {
      if (e.phase == TouchPhase::began) rt.input().setFocus(p->rect, e.id);
      return true;
    });
  }
  rt.touch(TouchPhase::began, 100, 100, 1);
  rt.touch(TouchPhase::began, 300, 100, 2);
  rt.touch(TouchPhase::moved, 300, 100, 1);  // finger 1 crosses over b
  rt.touch(TouchPhase::moved, 100, 100, 2);
  // Both fingers are lifted at a point outside either pad, so only the focus kept for each touch
  // id can bring the phase to its owner.
  rt.touch(TouchPhase::ended, 0, 0, 1);
  rt.touch(TouchPhase::ended, 0, 0, 2);
  EXPECT_EQ(a.phases, (std::vector<std::string>{"began", "moved", "ended"}));
  EXPECT_EQ(b.phases, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST(Touch, ReleaseIsPerHolderAndRemovalReleases) {
  support::TestRuntime rt;
  Pad a(rt.stage(), 100, 100), b(rt.stage(), 300, 100);
  rt.touch(TouchPhase::began, 300, 100, 1);
  rt.input().setFocus(b.rect, 1);
  rt.input().releaseFocus(a.rect.get(), 1);  // a holds nothing: b keeps the touch
  EXPECT_EQ(rt.input().focusOf(1), b.rect);
  // Removing the holder must end its focus. The next move then reaches the pad under the finger,
  // although that pad never saw a began.
  b.rect->removeSelf();
  rt.touch(TouchPhase::moved, 100, 100, 1);  // hit-tested normally now
  EXPECT_EQ(a.phases, (std::vector<std::string>{"moved"}));
}

TEST(Touch, EventCarriesStartPositionTimeAndTarget) {
  support::TestRuntime rt;
  TouchEvent last;
  auto r = newRect(100, 100, 300, 40);
  rt.stage().insert(r);
  r->addTouchListener([&](TouchEvent& e) {
    // The event is copied to be looked at after the dispatch; in the end it holds the moved phase,
    // whose start is still the point of the began.
    last = e;
    return true;
  });
  // The clock is moved first, so that a time left at zero would not pass.
  rt.advance(100);
  rt.touch(TouchPhase::began, 90, 100, 3);
  rt.touch(TouchPhase::moved, 150, 110, 3);
  EXPECT_EQ(last.xStart, 90);
  EXPECT_EQ(last.yStart, 100);
  EXPECT_EQ(last.x, 150);
  EXPECT_EQ(last.id, 3);
  EXPECT_EQ(last.time, rt.now());
  EXPECT_EQ(last.target, r);
}

TEST(Touch, HitShapeFollowsRotationAndNegativeScale) {
  struct Case {
    const char* name;
    double rotation, xScale;
    Point inside, outside;
  };
  // A 100 x 20 bar at (200, 150) anchored at its left edge.
  const std::vector<Case> cases = {
      {"plain", 0, 1, {290, 150}, {110, 150}},
      {"mirrored", 0, -1, {110, 150}, {290, 150}},
      {"rotated 90", 90, 1, {200, 240}, {290, 150}},
      {"rotated 180", 180, 1, {110, 150}, {290, 150}},
  };
  for (const auto& c : cases) {
    support::TestRuntime rt;
    auto bar = newRect(200, 150, 100, 20);
    // With the anchor at the left edge the bar covers 200 to 300 and turns about (200, 150).
    // Mirrored it covers 100 to 200; turned by 90 degrees, its point (290, 150) lands on (200,
    // 240).
    bar->anchorX = 0;
    bar->rotation = c.rotation;
    bar->xScale = c.xScale;
    rt.stage().insert(bar);
    int hits = 0;
    bar->addTouchListener([&](TouchEvent&) {
      ++hits;
      return true;
    });
    rt.touch(TouchPhase::began, c.inside.x, c.inside.y);
    EXPECT_EQ(hits, 1) << c.name;
    // The count must stay at 1: the outside point would hit the bar in another row's position.
    rt.touch(TouchPhase::began, c.outside.x, c.outside.y);
    EXPECT_EQ(hits, 1) << c.name;
  }
}

TEST(Touch, ContainersClipTheirChildrensTouches) {
  support::TestRuntime rt;
  auto box = newContainer(100, 100);
  box->x = 100, box->y = 100;
  rt.stage().insert(box);
  Pad inner(*box, 60, 0);  // half of it lies outside the box
  // The box covers 50 to 150 across and the pad 140 to 180, so 155 is on the pad but clipped away,
  // while 145 is inside both.
  rt.tap(155, 100);
  EXPECT_TRUE(inner.phases.empty());
  rt.tap(145, 100);
  EXPECT_EQ(inner.phases.size(), 2u);
}

TEST(Keys, ListenerReturningTrueTakesTheKey) {
  support::TestRuntime rt;
  std::vector<std::string> seen;
  rt.input().addKeyListener([&](const KeyEvent& e) {
    seen.push_back(e.keyName + ":" + e.phase);
    return e.keyName == "back";
  });
  // The result tells whether a listener took the key; with no phase given, a "down" is sent.
  EXPECT_TRUE(rt.key("back"));
  EXPECT_FALSE(rt.key("a", "up"));
  EXPECT_EQ(seen, (std::vector<std::string>{"back:down", "a:up"}));
}

}  // namespace
