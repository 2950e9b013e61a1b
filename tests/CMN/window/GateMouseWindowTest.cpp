/*
 * Drives the parental gates with simulated pointer and button input from the X server, so that
 * events travel through the real window before a gate counts a pass. Since passes is not reset
 * between gates, the expected numbers run on from 1 to 3.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CMN/ParentCheckButtonDecorator.h"
#include "KitWindowTest.h"
#include "platform/display/PaintedObject.h"

namespace {

// Gates in the window, worked with the mouse through the X server as a person works them.
class GateMouseWindowTest : public cmn::testing::KitWindowTest {
 protected:
  void TearDown() override {
    if (gate) gate->clean();
  }
  void makeGate(int choice, double x, double y) {
    auto face = platform::newRect(x, y, 80, 40);
    face->setFillColor(0.9, 0.8, 0.3);
    gate = platform::make<CMN::ParentCheckButtonDecorator>();
    gate->decorate(face, [this] { ++passes; }, {.parentCheckChoice = choice});
    rt.stage().insert(gate);
    frame();
  }
  void pointTo(double contentX, double contentY) {
    const auto at = onScreen(contentX, contentY);
    screen->movePointerTo(at.x, at.y);
    frame();
  }
  void button(bool down) {
    screen->pressButton(down);
    frame();
  }

  std::shared_ptr<CMN::ParentCheckButtonDecorator> gate;
  int passes = 0;
};

TEST_F(GateMouseWindowTest, HoldTapAndSwipeGatesPassWithTheMouseAndNotByAQuickClick) {
  makeGate(1, 240, 160);
  pointTo(240, 160);
  button(true);
  button(false);
  // The wait outlasts the 2.5 s hold used below, so a hold timer left running after the release
  // would show as a pass.
  rt.advance(3000);
  EXPECT_EQ(passes, 0) << "a quick click on a hold gate";
  button(true);
  rt.advance(2500);
  EXPECT_EQ(passes, 1) << "held for 2.5 s";
  button(false);
  gate->clean();

  // The pointer still rests at 240, 160 from the first gate, so the clicks land here without
  // another move.
  makeGate(2, 240, 160);
  for (int i = 0; i < 3; ++i) {
    button(true);
    button(false);
  }
  EXPECT_EQ(passes, 2) << "three clicks";
  gate->clean();

  makeGate(3, 240, 160);
  // Distance counts from the press at y 160: 180 gives 20, 200 gives 40, and the pass comes before
  // the release.
  button(true);
  pointTo(240, 180);
  EXPECT_EQ(passes, 2) << "20 is not yet beyond the swipe distance of 30";
  pointTo(240, 200);
  EXPECT_EQ(passes, 3) << "a drag of 40 down";
  button(false);
}

}  // namespace
