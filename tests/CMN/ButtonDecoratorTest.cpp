/*
 * Runs ButtonDecorator on a headless stage and checks its touch handling, press animations, label
 * sizing, shake and clean-up against exact positions and times. Most tests build a button with
 * makeButton(), send touches or call press(), then advance the runtime's clock so that animations
 * and the delayed onRelease can happen. The shared `releases` counter records the callbacks. Tests
 * that loop over cases set it back to zero and clean each button before the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CMN/ButtonDecorator.h"
#include "CMN/DecoratorTest.h"
#include "platform/display/Image.h"
#include "platform/display/PaintedObject.h"
#include "platform/display/Text.h"
#include "platform/input/Input.h"

using platform::Point;
using platform::TouchPhase;

namespace {

constexpr double kX = 100, kY = 100;

class ButtonTest : public cmn::testing::DecoratorTest {
 protected:
  ButtonTest() { writePng("images/btn.png"); }

  std::shared_ptr<CMN::ButtonDecorator> makeButton(CMN::ButtonOptions options, double w = 40, double h = 40) {
    // Counts releases unless the test brought its own callback.
    if (!options.onRelease) options.onRelease = [this] { ++releases; };
    auto button = platform::make<CMN::ButtonDecorator>();
    button->decorate("images/btn.png", w, h, std::move(options));
    rt.stage().insert(button);
    button->x = kX;
    button->y = kY;
    return button;
  }

  int releases = 0;
};

TEST_F(ButtonTest, ReleaseCountsOnlyWhereThePressedImageIsEdgesIncluded) {
  // Pressed, the shrunk 40 x 40 image reaches 16 units from the centre.
  struct Case {
    const char* name;
    std::vector<Point> path;
    int releases;
  };
  // Half of 40 is 20, and the pressed scale of 0.8 makes that 16. So 16 counts and 17 does not,
  // while 19 would still lie on the unpressed picture but is a cancel. Only the place where the
  // finger lifts matters, so leaving and coming back is a release.
  const std::vector<Case> cases = {
      {"centre", {{kX, kY}, {kX, kY}}, 1},
      {"right edge", {{kX, kY}, {kX + 16, kY}}, 1},
      {"top-left corner", {{kX, kY}, {kX - 16, kY - 16}}, 1},
      {"1 unit outside", {{kX, kY}, {kX + 17, kY}}, 0},
      {"outside the shrunk image only", {{kX, kY}, {kX, kY + 19}}, 0},
      {"left and came back", {{kX, kY}, {kX + 200, kY}, {kX + 300, kY + 50}, {kX + 5, kY}}, 1},
  };
  for (const auto& c : cases) {
    auto button = makeButton({.enableTouch = true});
    releases = 0;
    touchPath(c.path, 100);
    rt.advance(100);
    EXPECT_EQ(releases, c.releases) << c.name;
    EXPECT_EQ(button->getPressState(), c.releases ? "release" : "cancel") << c.name;
    // Takes the button off the stage, so the next case touches only its own.
    button->clean();
  }
}

TEST_F(ButtonTest, ReleaseTestFollowsTheButtonsRotation) {
  // A 60 x 20 picture; pressed it reaches 24 along its length and 8 across, corners included.
  struct Case {
    double rotation;
    Point at;
    int releases;
  };
  // At 90 degrees the long side is vertical: 24 up and 8 across is a corner and counts, while 22
  // across is far outside the 8 and does not, though it would count unrotated. The 180-degree
  // corner lies exactly on the edge, where rounding in the rotation could push it out.
  const std::vector<Case> cases = {
      {180, {kX + 22, kY - 6}, 1}, {180, {kX - 22, kY + 6}, 1}, {180, {kX - 24, kY + 8}, 1},
      {90, {kX, kY + 22}, 1},      {90, {kX + 8, kY - 24}, 1},  {90, {kX + 22, kY}, 0},
  };
  for (const auto& c : cases) {
    auto button = makeButton({.imgRotation = c.rotation, .enableTouch = true}, 60, 20);
    releases = 0;
    touchPath({{kX, kY}, c.at}, 100);
    rt.advance(100);
    EXPECT_EQ(releases, c.releases) << c.rotation << " at " << c.at.x - kX << "," << c.at.y - kY;
    button->clean();
  }
}

TEST_F(ButtonTest, OnReleaseComesOnceTheButtonLooksReleasedAndIsLostOnANewPress) {
  struct Case {
    const char* type;
    double ms;
  };
  // The wait is the length of the release animation, which differs between the two types.
  for (const Case c : {Case{"shrink", 50}, Case{"pressDown", 25}}) {
    auto button = makeButton({.enableTouch = true, .pressAnimationType = c.type});
    releases = 0;
    rt.tap(kX, kY);
    EXPECT_EQ(releases, 0) << c.type << ": never inside the touch event";
    rt.advance(c.ms - 1);
    EXPECT_EQ(releases, 0) << c.type;
    rt.advance(1);
    EXPECT_EQ(releases, 1) << c.type;

    rt.tap(kX, kY);
    // Half the animation is left, so the callback of this second tap is still pending.
    rt.advance(c.ms / 2);
    // The new press drops the pending callback. Lifting 100 units away then makes it a cancel, so
    // nothing else can raise the count.
    rt.touch(TouchPhase::began, kX, kY);
    rt.advance(500);
    rt.touch(TouchPhase::ended, kX + 100, kY);
    rt.advance(500);
    EXPECT_EQ(releases, 1) << c.type << ": the second release was cut short";
    button->clean();
  }
}

TEST_F(ButtonTest, PressDownSinksByTwoOverItsShadowAndDarkensUnderTheMask) {
  // Touch stays off here; press() works the states directly.
  auto button = makeButton({.pressAnimationType = "pressDown", .shadowOffset = 4});
  const auto pictures = rt.findByImage("btn.png");  // drawing order: shadow, image, mask
  ASSERT_EQ(pictures.size(), 3u);
  auto shadow = std::dynamic_pointer_cast<platform::Image>(pictures[0]);
  auto mask = std::dynamic_pointer_cast<platform::Image>(pictures[2]);
  EXPECT_EQ(pictures[1], button->image());
  EXPECT_EQ(shadow->x, 4);
  EXPECT_EQ(shadow->y, 4);
  EXPECT_EQ(shadow->fill, (platform::Color{0, 0, 0, 0.7}));
  EXPECT_EQ(mask->fill, (platform::Color{0, 0, 0, 1}));
  EXPECT_EQ(mask->alpha, 0);

  button->press("press");
  rt.advance(25);
  // The group around the image moves by 2 while the shadow stays at 4, so the visible offset
  // shrinks from 4 to 2. The mask has to move along to keep covering the image.
  EXPECT_EQ(button->image()->parent()->x, 2);
  EXPECT_EQ(button->image()->parent()->y, 2);
  EXPECT_EQ(mask->x, 2);
  EXPECT_EQ(mask->alpha, 0.5);
  EXPECT_EQ(shadow->x, 4);

  // Cancel undoes the sinking and the darkening without calling back.
  button->press("cancel");
  rt.advance(25);
  EXPECT_EQ(button->image()->parent()->x, 0);
  EXPECT_EQ(mask->alpha, 0);
  EXPECT_EQ(releases, 0);
  button->press("release");
  rt.advance(25);
  EXPECT_EQ(releases, 1) << "release from cancel also calls back";
}

TEST_F(ButtonTest, PressStatesChangeOnlyThroughKnownTexts) {
  auto button = makeButton({});
  EXPECT_EQ(button->getPressState(), "release");
  // A new button already is in the release state, so this asks for no change and must not call
  // back.
  button->press("release");
  button->press("bogus");
  rt.advance(100);
  EXPECT_EQ(releases, 0) << "pressing into the current state is ignored";
  EXPECT_EQ(button->getPressState(), "release");
  button->press("press");
  rt.advance(100);
  EXPECT_EQ(button->getPressState(), "press");
  // With no animation type given, the button shrinks.
  EXPECT_DOUBLE_EQ(button->image()->parent()->xScale, 0.8);
}

// The height of a label box of `width` at a font size, measured apart from the button.
double labelHeight(const std::string& text, double size, double width) {
  return platform::newEmbossedText({.text = text, .font = "Chewy", .fontSize = size, .width = width})
      ->height();
}

TEST_F(ButtonTest, AutoSizedLabelShrinksInStepsOfTwoUntilItFitsAndNeverGrows) {
  const std::string shortText = "Play";
  const std::string longText = "Play the story of the monster who lost its letters";
  // The label box is 110 wide and may be 40 high, 10 less than the button in each direction.
  auto button = makeButton({.text = shortText, .fontSize = 21, .autoSizeText = true}, 120, 50);
  const auto& label = button->label();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->size(), 21) << "a label that fits keeps its size";
  EXPECT_EQ(label->boxWidth(), 110);
  EXPECT_EQ(label->align(), "center");
  EXPECT_EQ(label->font(), "Chewy");

  button->changeText(longText);
  const double size = label->size();
  EXPECT_LT(size, 21);
  // Steps of two from 21 give 19, 17, 15 and so on, so the difference must be even.
  EXPECT_EQ(static_cast<int>(21 - size) % 2, 0);
  EXPECT_LE(label->height(), 40);
  EXPECT_GT(labelHeight(longText, size + 2, 110), 40) << "one step larger would not have fitted";

  // The short text would fit at 21 again, but the reduced size is kept.
  button->changeText(shortText);
  EXPECT_EQ(label->size(), size);
  EXPECT_EQ(label->text(), shortText);

  // Without autoSizeText, the same long text stays at 21 even though it doesn't fit.
  auto fixed = makeButton({.text = longText, .fontSize = 21}, 120, 50);
  EXPECT_EQ(fixed->label()->size(), 21);
}

TEST_F(ButtonTest, DisablingWithHideHidesOnlyTheImageAndEnablingShowsIt) {
  auto button = makeButton({.enableTouch = true, .pressAnimationType = "pressDown", .text = "Go"});
  // The first picture in drawing order is the shadow, which this animation type adds.
  const auto shadow = rt.findByImage("btn.png").front();
  button->enableTouchHandling(false, {.hide = true});
  EXPECT_EQ(button->image()->alpha, 0);
  EXPECT_TRUE(support::isShown(*button->label()));
  EXPECT_TRUE(support::isShown(*shadow));
  rt.tap(kX, kY);
  rt.advance(100);
  EXPECT_EQ(releases, 0);

  button->enableTouchHandling(true);
  // A second enabling must not add a second listener, or the tap below would count twice.
  button->enableTouchHandling(true);
  EXPECT_EQ(button->image()->alpha, 1);
  rt.tap(kX, kY);
  rt.advance(100);
  EXPECT_EQ(releases, 1) << "one handler, however often it is enabled";
}

TEST_F(ButtonTest, TouchesAreConsumedAndFollowTheButtonWhereverTheFingerGoes) {
  // Spans x 150 to 250 beneath the button at 200, so both the touch at 200 and the one at 230 lie
  // over it as well.
  auto below = platform::newRect(kX + 100, kY, 100, 100);
  int belowTouches = 0;
  below->addTouchListener([&](platform::TouchEvent&) { return ++belowTouches, true; });
  rt.stage().insert(0, below);
  auto button = makeButton({.enableTouch = true});
  button->x = kX + 100;
  rt.touch(TouchPhase::began, kX + 100, kY);
  rt.touch(TouchPhase::moved, kX + 130, kY);
  // Focus is what keeps the events coming to the button after the finger leaves it; it is given
  // back when the touch ends.
  EXPECT_EQ(rt.input().focusOf(0), button);
  rt.touch(TouchPhase::ended, kX + 130, kY);
  EXPECT_EQ(belowTouches, 0);
  EXPECT_EQ(button->getPressState(), "cancel");
  EXPECT_EQ(rt.input().focusOf(0), nullptr);
}

TEST_F(ButtonTest, ShakeSwingsAboutItsRotationAndAStoppedShakeKeepsItsAngle) {
  auto button = makeButton({.imgRotation = 30, .animate = "rotationshake", .animateDelay = 1000});
  rt.advance(999);
  EXPECT_EQ(button->rotation, 30);
  // One millisecond completes the delay, and 25 more is half of the first leg, from 30 towards 40.
  rt.advance(1 + 25);
  EXPECT_NEAR(button->rotation, 35, 1e-9) << "half way to +10";
  // Sampling frame by frame shows the full swing, 20 to each side of 30, and that it ends at 30
  // again.
  double lowest = 35, highest = 35;
  for (int frame = 0; frame < 36; ++frame) {
    rt.advance(rt.frameInterval());
    lowest = std::min(lowest, button->rotation);
    highest = std::max(highest, button->rotation);
  }
  EXPECT_EQ(lowest, 10);
  EXPECT_EQ(highest, 50);
  EXPECT_EQ(button->rotation, 30) << "a run ends where it began";

  // Stops the clock at 1999, one millisecond before the second tick.
  rt.advance(2000 - rt.now() - 1);
  rt.advance(1 + 25);
  EXPECT_NEAR(button->rotation, 35, 1e-9) << "the next tick";
  button->stopShake();
  // Long enough for three more ticks of the old period, so a timer left running would show.
  rt.advance(3000);
  EXPECT_NEAR(button->rotation, 35, 1e-9);

  button->startShake(200);
  rt.advance(199);
  EXPECT_NEAR(button->rotation, 35, 1e-9);
  rt.advance(1 + 25);
  // The first leg still aims at 40, ten above the button's own 30, and now starts from 35: half of
  // the remaining 5 gives 37.5. Swinging about the stopped angle would aim at 45 and give 40.
  EXPECT_NEAR(button->rotation, 37.5, 1e-9) << "the new period, swinging from where it stood";
}

TEST_F(ButtonTest, NothingFiresAfterCleanOrDestruction) {
  auto button = makeButton({.animate = "rotationshake", .animateDelay = 500, .enableTouch = true});
  // The shake is 20 ms into its swing and the tap's release animation is unfinished, so clean()
  // meets both at work.
  rt.advance(520);
  rt.tap(kX, kY);
  const double rotation = button->rotation;
  button->clean();
  EXPECT_TRUE(log.contains("DEBUG: ButtonDecorator.clean()"));
  EXPECT_FALSE(button->isOnStage());
  EXPECT_FALSE(button->hasTouchListener());
  rt.advance(2000);
  EXPECT_EQ(releases, 0);
  EXPECT_EQ(button->rotation, rotation);

  // This one is never cleaned: removeSelf() and reset() let go of it, and its pending timers and
  // callback must not fire afterwards.
  auto dropped = makeButton({.animate = "rotationshake", .animateDelay = 10, .enableTouch = true});
  rt.advance(15);
  rt.tap(kX, kY);
  dropped->removeSelf();
  dropped.reset();
  rt.advance(2000);
  EXPECT_EQ(releases, 0);
}

// A button that works must be seen: without its picture a plain round button with its symbol stands in,
// and the error is written once however many buttons lack that picture.
TEST_F(ButtonTest, MissingPictureGetsAVisibleRoundStandInThatTakesItsTaps) {
  std::vector<std::shared_ptr<CMN::ButtonDecorator>> buttons;
  for (int i = 0; i < 3; ++i) {
    auto button = platform::make<CMN::ButtonDecorator>();
    button->decorate("images/none.png", 40, 40,
                     {.onRelease = [this] { ++releases; }, .enableTouch = true, .symbol = "▶"});
    // No position is set, so all three buttons lie on top of each other at the origin.
    rt.stage().insert(button);
    buttons.push_back(button);
  }
  // The log is shared by the three buttons, so one line proves that the error isn't repeated.
  EXPECT_EQ(log.count("ERROR: ButtonDecorator.decorate() can't load image images/none.png"), 1);
  const auto& button = buttons.front();
  const auto* disc = dynamic_cast<const platform::Circle*>(button->image().get());
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->width(), 40);
  EXPECT_GT(disc->fill.a, 0.9);
  EXPECT_TRUE(support::isShown(*button->image()));
  const auto symbols = rt.findByText("▶");
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_TRUE(support::isShown(*symbols.front()));

  button->enableTouchHandling(false, {.hide = true});
  EXPECT_FALSE(support::isShown(*symbols.front())) << "hidden with its disc";
  // Puts an enabled button on top for the tap. The count of one shows that the buttons beneath it
  // don't react.
  buttons.back()->toFront();
  rt.tap(0, 0);
  rt.advance(100);
  EXPECT_EQ(releases, 1);
}

}  // namespace
