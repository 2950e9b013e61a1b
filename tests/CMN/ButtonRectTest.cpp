/*
 * Drives a rectangular picture button with made-up touches and checks which picture shows, which
 * callbacks run and how the label is laid out. The fixture writes the two pictures before a button
 * asks for them, gives buttons one size and place, and puts them on the stage so that touches
 * reach them. The callbacks append to one shared list, so a single comparison covers both which of
 * them ran and in what order.
 */
#include "CMN/KPUtil/ButtonRect.h"

#include <gtest/gtest.h>

#include "CMN/DecoratorTest.h"
#include "platform/input/Input.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using platform::TouchPhase;
using ::testing::ElementsAre;

class ButtonRectTest : public cmn::testing::DecoratorTest {
 protected:
  ButtonRectTest() {
    for (const char* name : {"btn.png", "btn_over.png"}) writePng(name, 8, 4);
  }
  // Replaces the size, place and default picture in the options. A button of 80 by 40 centred on
  // (100, 100) spans 60 to 140 across and 80 to 120 down, and the touch points in the tests rely
  // on that.
  std::shared_ptr<KPUtil::ButtonRect> place(KPUtil::ButtonRectOptions options) {
    options.default_ = "btn.png";
    options.width = 80;
    options.height = 40;
    options.x = 100;
    options.y = 100;
    auto button = KPUtil::newButtonRect(options);
    rt.stage().insert(button);
    return button;
  }
  KPUtil::ButtonRectOptions recording() {
    return {.over = "btn_over.png",
            .onPress =
                [this](platform::TouchEvent&) {
                  calls.push_back("press");
                  return true;
                },
            .onRelease =
                [this](platform::TouchEvent&) {
                  calls.push_back("release");
                  return true;
                }};
  }
  std::vector<std::string> calls;
};

TEST_F(ButtonRectTest, TheOverPictureFollowsThePressedFingerAndATouchEndedOutsideReleasesNothing) {
  auto button = place(recording());
  rt.touch(TouchPhase::began, 100, 100);
  EXPECT_TRUE(button->overImage->isVisible);
  EXPECT_FALSE(button->defaultImage->isVisible);
  rt.touch(TouchPhase::moved, 300, 100);
  EXPECT_FALSE(button->overImage->isVisible);
  EXPECT_TRUE(button->defaultImage->isVisible);
  rt.touch(TouchPhase::moved, 140, 120);  // on the corner: edges count as inside
  EXPECT_TRUE(button->overImage->isVisible);
  // The lift is far outside the button, so the list below holds the press alone.
  rt.touch(TouchPhase::ended, 300, 300);
  EXPECT_TRUE(button->defaultImage->isVisible);
  EXPECT_FALSE(button->overImage->isVisible);
  EXPECT_THAT(calls, ElementsAre("press"));
}

TEST_F(ButtonRectTest, AnEndedOrCancelledTouchInsideReleasesTheButton) {
  place(recording());
  rt.touch(TouchPhase::began, 90, 90);
  rt.touch(TouchPhase::ended, 95, 95);
  rt.touch(TouchPhase::began, 90, 90);
  rt.touch(TouchPhase::cancelled, 95, 95);
  EXPECT_THAT(calls, ElementsAre("press", "release", "press", "release"));
  // The finger must lose its tie to the button after a cancelled touch as well as after an ended
  // one.
  EXPECT_EQ(rt.input().focusOf(0), nullptr);
}

TEST_F(ButtonRectTest, OnEventReplacesThePressAndReleaseCallbacks) {
  std::vector<std::string> events;
  auto options = recording();
  options.id = "close";
  options.onEvent = [&](const KPUtil::ButtonEvent& e) {
    events.push_back(e.id + " " + e.phase);
    // Answering false to the press does not keep the release from being reported.
    return false;
  };
  auto button = place(options);
  rt.touch(TouchPhase::began, 100, 100);
  rt.touch(TouchPhase::ended, 100, 100);
  EXPECT_THAT(events, ElementsAre("close press", "close release"));
  // The same options also carried the recording callbacks, so an empty list shows that onEvent
  // took the place of both.
  EXPECT_THAT(calls, ElementsAre());
}

TEST_F(ButtonRectTest, AnEmbossedLabelHasItsReliefCopiesUnderIt) {
  auto bright = place({.text = "Close", .textColor = {255, 255, 255}, .offset = 2, .emboss = true});
  // The last child is drawn on top, so the label covers its two relief copies.
  EXPECT_EQ(bright->child(bright->numChildren() - 1), bright->labelText);
  EXPECT_EQ(bright->labelText->y, 2);
  // The relief is placed from the label's own y of 2: the highlight 1.5 below it at 3.5, the
  // shadow 1 above it at 1.
  EXPECT_EQ(bright->labelHighlight->x, 1.5);
  EXPECT_EQ(bright->labelHighlight->y, 3.5);
  EXPECT_EQ(bright->labelShadow->x, -1);
  EXPECT_EQ(bright->labelShadow->y, 1);
  EXPECT_EQ(bright->labelHighlight->fill, (platform::Color{1, 1, 1, 0.0784}));
  EXPECT_EQ(bright->labelShadow->fill, (platform::Color{0, 0, 0, 0.502}));

  // Dark text turns the strengths round: the highlight is the strong copy and the shadow the faint
  // one. Blue 51 of 255 becomes 0.2.
  auto dark = place({.text = "Close", .textColor = {0, 0, 51}, .emboss = true});
  EXPECT_EQ(dark->labelHighlight->fill.a, 0.549);
  EXPECT_EQ(dark->labelShadow->fill.a, 0.0784);
  EXPECT_EQ(dark->labelText->fill, (platform::Color{0, 0, 0.2, 1}));
}

TEST_F(ButtonRectTest, LabelsChangeTextColourAndShrinkToFit) {
  auto button = place({.text = "OK", .size = 30, .emboss = true});
  button->changeText("A much longer label than fits");
  EXPECT_EQ(button->labelShadow->text(), "A much longer label than fits");
  button->refreshTextSize();
  // The label has to stay 5 units narrower than the button's width of 80.
  EXPECT_LE(button->labelText->width(), 75);
  EXPECT_LT(button->labelText->size(), 30);
  EXPECT_EQ(button->labelHighlight->size(), button->labelText->size());
  button->changeTextColor(255, 0, 0);
  EXPECT_EQ(button->labelText->fill, (platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(button->labelShadow->fill.r, 0);
}

TEST_F(ButtonRectTest, AMissingPictureLeavesAButtonWithoutIt) {
  // Made without place(), which would put an existing picture into the options.
  auto button = KPUtil::newButtonRect({.default_ = "absent.png", .width = 10, .height = 10});
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->defaultImage, nullptr);
  EXPECT_EQ(button->numChildren(), 0);
}

}  // namespace
