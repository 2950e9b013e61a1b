/*
 * Slides a knob along its track with simulated touches and checks where it rests, when the
 * callback comes and what is freed. makeSlider() builds a slider whose callback counts in
 * `confirmed`, and dragKnob() plays a whole drag frame by frame. A slide that reaches the end
 * completes the slider and plays a sound, and the callback follows when that sound is over. The
 * fixture writes the images and a sound of 500 ms before a slider is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "CMN/GlobalConfig.h"
#include "CMN/SliderDecorator.h"

using platform::TouchPhase;

namespace {

constexpr double kX = 240, kY = 160;

// A 200-wide slider with the 44-unit knob: its ends lie 78 either side of the centre.
class SliderTest : public cmn::testing::DecoratorTest {
 protected:
  SliderTest() {
    writePng("CMN/cmn_images/CMN_Slider_Background.png");
    writePng("CMN/cmn_images/CMN_Slider_Btn.png");
    writeSound("CMN/cmn_audio/SFX_Apple_Slider.wav", 500);
  }

  // `built` keeps what decorate() returned, so a test can tell a refused slider from a finished
  // one.
  std::shared_ptr<CMN::SliderDecorator> makeSlider(CMN::SliderOptions options = {}, double width = 200) {
    auto slider = platform::make<CMN::SliderDecorator>();
    rt.stage().insert(slider);
    built = slider->decorate(
        kX, kY, width, "Slide to open", 14, [this] { ++confirmed; }, std::move(options));
    return slider;
  }
  // Drags the knob of an unrotated slider from its place to `toX` from the centre, a frame a step.
  void dragKnob(const CMN::SliderDecorator& slider, double toX, bool lift = true) {
    // Starts where the knob is now and covers a quarter of the way in each step. From -78 to 77
    // the moves go to -39.25, -0.5, 38.25 and 77.
    const double from = slider.knobPosition();
    rt.touch(TouchPhase::began, kX + from, kY);
    for (int i = 1; i <= 4; ++i) {
      rt.advance(rt.frameInterval());
      rt.touch(TouchPhase::moved, kX + from + (toX - from) * i / 4, kY);
    }
    if (lift) rt.touch(TouchPhase::ended, kX + toX, kY);
  }

  int confirmed = 0;
  bool built = false;
};

TEST_F(SliderTest, ASlideShortOfTheEndSpringsBackWithoutConfirming) {
  auto slider = makeSlider();
  // One unit short of the end at 78, so even the closest miss must not confirm.
  dragKnob(*slider, 77);
  EXPECT_EQ(slider->knobPosition(), 77);
  EXPECT_EQ(slider->label()->alpha, 0);
  // 155 of the 156 units of travel come back in 150 ms times that share.
  rt.advance(150.0 * 155 / 156 + rt.frameInterval());
  EXPECT_EQ(slider->knobPosition(), -78);
  EXPECT_EQ(slider->label()->alpha, 1);
  rt.advance(2000);
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(slider->isComplete());
}

TEST_F(SliderTest, AFullSlideConfirmsOnceAfterTheSoundWithoutWaitingForTheLift) {
  auto slider = makeSlider();
  // The finger goes to 120 but the knob stops at its end, 78. The touch is left down to show that
  // completion doesn't wait for the lift.
  dragKnob(*slider, 120, false);
  EXPECT_EQ(slider->knobPosition(), 78);
  EXPECT_TRUE(slider->isComplete());
  rt.touch(TouchPhase::ended, kX + 120, kY);
  // 480 ms is just under the sound's 500, and the 100 ms after it pass its end.
  rt.advance(480);
  EXPECT_EQ(confirmed, 0) << "the callback waits for the sound";
  rt.advance(100);
  EXPECT_EQ(confirmed, 1);
  dragKnob(*slider, -100);
  rt.advance(1000);
  EXPECT_EQ(slider->knobPosition(), 78) << "a completed slider takes no touches";
  EXPECT_EQ(confirmed, 1);
}

TEST_F(SliderTest, ResetAfterConfirmingTakesTouchesAgain) {
  auto slider = makeSlider();
  dragKnob(*slider, 100);
  // Long enough for the sound to end and the first callback to come before the reset. The 200 ms
  // after the reset cover the knob's way back.
  rt.advance(600);
  slider->reset();
  rt.advance(200);
  EXPECT_EQ(slider->knobPosition(), -78);
  dragKnob(*slider, 100);
  rt.advance(600);
  EXPECT_EQ(confirmed, 2);
}

TEST_F(SliderTest, TheKnobStartsAtTheEndItsDirectionGives) {
  struct Case {
    bool reversed, rotated;
    double start;
    double knobXScale;
  };
  // Reversing and rotating each swap the starting end, so together they cancel out and the knob
  // starts at -78 again. Its mirroring depends on reversing alone.
  const std::vector<Case> cases = {
      {false, false, -78, 1}, {true, false, 78, -1}, {false, true, 78, 1}, {true, true, -78, -1}};
  for (const auto& c : cases) {
    auto slider = makeSlider({.isReversed = c.reversed, .isRotated = c.rotated});
    EXPECT_EQ(slider->knobPosition(), c.start) << c.reversed << c.rotated;
    EXPECT_EQ(slider->knob()->xScale, c.knobXScale) << c.reversed << c.rotated;
    EXPECT_EQ(slider->knob()->rotation, c.rotated ? -90 : 0);
    // Takes the slider away before the next round puts another in the same place.
    slider->clean();
  }
}

TEST_F(SliderTest, ARotatedSliderIsSlidAlongY) {
  auto slider = makeSlider({.isRotated = true});
  // The knob starts at 78, now measured along y, so the touch begins there. Moving to -100 stops
  // it at the far end, -78, and that completes the slide.
  rt.touch(TouchPhase::began, kX, kY + 78);
  rt.advance(20);
  rt.touch(TouchPhase::moved, kX, kY - 100);
  EXPECT_EQ(slider->knobPosition(), -78);
  rt.advance(600);
  EXPECT_EQ(confirmed, 1);
}

TEST_F(SliderTest, OnAndroidEverySliderIsAHundredWideAndStartsRight) {
  CMN::globals().kIsOnAndroid = true;
  auto slider = makeSlider({}, 300);
  EXPECT_EQ(slider->width(), 100);
  // The requested 300 is ignored. Half of 100 less half of the 44-unit knob gives 28, positive
  // because the knob starts at the right.
  EXPECT_EQ(slider->knobPosition(), 28);
}

TEST_F(SliderTest, ATrackNoLongerThanTheKnobBuildsNothing) {
  // The width equals the knob's length, which leaves no travel; equality is refused too, not only
  // a shorter track.
  auto slider = makeSlider({}, 44);
  EXPECT_FALSE(built);
  EXPECT_EQ(slider->numChildren(), 0);
  EXPECT_TRUE(
      log.contains("ERROR: SliderDecorator.decorate: sliderWidth-2*sliderMargin must be bigger than "
                   "sliderBtnLength of 44"));
}

TEST_F(SliderTest, CleanDuringTheSoundCallsNothingAndFreesTheSound) {
  auto slider = makeSlider();
  // Counted after the slider has loaded its own sound, so clean() must bring the count down by
  // exactly one.
  const int sounds = platform::audio().loadedSoundCount();
  dragKnob(*slider, 100);
  slider->clean();
  rt.advance(1000);
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(platform::audio().loadedSoundCount(), sounds - 1);
  EXPECT_EQ(slider->parent(), nullptr);
}

}  // namespace
