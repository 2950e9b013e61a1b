/*
 * Exercises the frame of a pop-up menu. show() builds the panel and shade, puts a handler on the
 * back key stack, plays a sound and animates the panel in; hide() takes the handler off and
 * animates it away; clean() ends whatever is running and removes the menu. The frame does not
 * close itself: back key, close button, shade and delay all call the close function given to
 * decorate(), which in these tests counts the request and then cleans the menu. Timing is checked
 * by advancing the clock to just before and just after the expected moment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CMN/DecoratorTest.h"
#include "CMN/KPUtil/BackKey.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/display/PaintedObject.h"
#include "zadozudavu/MenuDecorator.h"

using platform::AudioRecord;
using platform::TouchPhase;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace zadozudavu {
namespace {

// Centred on the content area, the panel covers x 90 to 390 and y 60 to 260, which leaves shade
// around it that a tap can hit.
constexpr double kWidth = 300, kHeight = 200;
// The panel's top left corner on the 480 x 320 content area.
constexpr double kLeft = 240 - kWidth / 2, kTop = 160 - kHeight / 2;

class MenuTest : public cmn::testing::DecoratorTest {
 protected:
  MenuTest() {
    writePng("zadozudavu/images/Option_Background.png", 450, 290);
    writePng("zadozudavu/images/OptionBackground_Bar.png", 400, 14);
    writePng("zadozudavu/images/Btn_Back.png", 48, 48);
    writeSound("zadozudavu/audio/SFX_ButtonTap.wav", 100);
    writeSound("zadozudavu/audio/SFX_MenuShow.mp3", 400);
    writeSound("zadozudavu/audio/SFX_MenuHide.mp3", 400);
    CMN::globals().kIsOnAndroid = true;
    CMN::KPUtil::enableBackBtnHandling(true);
    // Registered first, the scene's handler lies at the bottom of the stack, so sceneBacks counts
    // the presses that no menu takes.
    CMN::KPUtil::setSceneBackBtnFxn(&sceneOwner, [this] { ++sceneBacks; }, {.name = "scene"});
  }

  // A menu whose close function cleans it, as the menus that use the frame do.
  std::shared_ptr<MenuDecorator> makeMenu(MenuOptions options = {}) {
    auto menu = platform::make<MenuDecorator>();
    content = platform::newGroup();
    // The menu keeps this function, so capturing a shared pointer to the menu would make it own
    // itself and never be freed. Locking the weak pointer also keeps the menu alive while clean()
    // runs.
    menu->decorate(
        [this, weak = std::weak_ptr<MenuDecorator>(menu)] {
          ++closes;
          if (auto m = weak.lock()) m->clean();
        },
        content, kWidth, kHeight, std::move(options));
    rt.stage().insert(menu);
    return menu;
  }
  std::vector<std::string> playedAt(double time) const {
    std::vector<std::string> out;
    for (const auto& r : platform::headlessAudio()->records(AudioRecord::Kind::play)) {
      // Exact comparison of the times works because a sound started directly by a call carries the
      // very clock value the test read just before it.
      if (r.time == time) out.push_back(r.file);
    }
    return out;
  }
  // No time passes between press and release, so a caller who needs the button's release animation
  // must advance the clock afterwards.
  void tapAt(double x, double y) {
    rt.touch(TouchPhase::began, x, y);
    rt.touch(TouchPhase::ended, x, y);
  }

  // The value of sceneOwner is never used; its address identifies the owner of the scene's back
  // handler.
  int sceneOwner = 0, sceneBacks = 0, closes = 0;
  std::shared_ptr<platform::Group> content;
};

TEST_F(MenuTest, ShowPopsThePanelInWithItsSoundAndHideShrinksItAwayWithTheOther) {
  auto menu = makeMenu();
  EXPECT_EQ(menu->numChildren(), 0) << "nothing is made before the first show";
  int shownCount = 0, hiddenCount = 0;
  const double start = rt.now();
  menu->show({.onComplete = [&] { ++shownCount; }});
  EXPECT_THAT(CMN::KPUtil::backBtnStackNames(), ElementsAre("scene", "menuDecorator"));
  EXPECT_THAT(playedAt(start), ElementsAre("zadozudavu/audio/SFX_MenuShow.mp3"));
  EXPECT_EQ(menu->panel()->xScale, 0.7);
  EXPECT_EQ(menu->panel()->alpha, 1);
  EXPECT_EQ(menu->shade()->alpha, 0.75);
  // The two steps bracket the end of the animation: not complete at 790 ms, complete at 810. The
  // hide below is bracketed in the same way between 690 and 710.
  rt.advance(790);
  EXPECT_EQ(shownCount, 0);
  rt.advance(20);
  EXPECT_EQ(shownCount, 1);
  EXPECT_EQ(menu->panel()->xScale, 1);

  const double hideStart = rt.now();
  menu->hide({.onComplete = [&] { ++hiddenCount; }});
  menu->hide();  // ignored while the first runs
  EXPECT_THAT(CMN::KPUtil::backBtnStackNames(), ElementsAre("scene"));
  // One sound here and one completion later show that the second hide() neither restarted nor
  // doubled the first.
  EXPECT_THAT(playedAt(hideStart), ElementsAre("zadozudavu/audio/SFX_MenuHide.mp3"));
  rt.advance(690);
  EXPECT_EQ(hiddenCount, 0);
  rt.advance(20);
  EXPECT_EQ(hiddenCount, 1);
  EXPECT_EQ(menu->panel()->alpha, 0);
  EXPECT_EQ(menu->shade()->alpha, 0);
  // A hidden panel is invisible through its alpha; its scale is already back to 1.
  EXPECT_EQ(menu->panel()->xScale, 1);

  // Shown again, the shade stays clear and the panel pops in as before.
  menu->show();
  EXPECT_EQ(menu->shade()->alpha, 0);
  EXPECT_EQ(menu->panel()->xScale, 0.7);
  EXPECT_EQ(closes, 0);
  menu->clean();
}

TEST_F(MenuTest, ShowDuringAHideCancelsItAndAnimatesInAgain) {
  auto menu = makeMenu();
  menu->show();
  rt.advance(1000);
  bool hidden = false;
  menu->hide({.onComplete = [&] { hidden = true; }});
  rt.advance(300);
  // The hide is 300 ms into its run of about 700. Showing again has to restore the back key
  // handler that hide() took away.
  menu->show();
  EXPECT_THAT(CMN::KPUtil::backBtnStackNames(), ElementsAre("scene", "menuDecorator"));
  EXPECT_EQ(menu->panel()->xScale, 0.7);
  // The hide would have ended about 400 ms after the new show, so waiting 850 ms proves that it
  // was cancelled and not merely late.
  rt.advance(850);
  EXPECT_FALSE(hidden);
  EXPECT_EQ(menu->panel()->xScale, 1);
  EXPECT_EQ(menu->panel()->alpha, 1);
  menu->clean();
}

TEST_F(MenuTest, BackKeyMakesOneCloseRequestAndTheNextPressGoesToTheScene) {
  auto menu = makeMenu();
  menu->show();
  rt.advance(1000);
  // The close function cleans the menu, which takes its handler off the stack. Without that, the
  // second press would ask to close again instead of reaching the scene.
  EXPECT_TRUE(rt.key("back", "up"));
  EXPECT_EQ(closes, 1);
  EXPECT_THAT(CMN::KPUtil::backBtnStackNames(), ElementsAre("scene"));
  EXPECT_TRUE(rt.key("back", "up"));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(sceneBacks, 1);
}

TEST_F(MenuTest, CloseDuringTheShowAnimationStopsEverythingAndCleanTwiceIsHarmless) {
  const int soundsBefore = platform::audio().loadedSoundCount();
  auto menu = makeMenu();
  bool completed = false;
  menu->show({.onComplete = [&] { completed = true; }});
  rt.advance(300);
  // The button is fetched beforehand because clean() empties the menu, and its listener is checked
  // after that.
  const auto button = menu->closeButton();
  // The centre of the button lies 8 in from the panel's corner plus half of its 48 pixel picture,
  // which gives (122, 92).
  tapAt(kLeft + 8 + 24, kTop + 8 + 24);
  rt.advance(25);  // the button's release animation
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(menu->isOnStage());
  EXPECT_EQ(menu->numChildren(), 0);
  EXPECT_FALSE(button->hasTouchListener());
  EXPECT_EQ(rt.transitions().activeCount(), 0);
  EXPECT_EQ(platform::audio().playingChannelCount(), 0);
  EXPECT_EQ(platform::audio().loadedSoundCount(), soundsBefore);
  EXPECT_THAT(CMN::KPUtil::backBtnStackNames(), ElementsAre("scene"));
  // This runs well past the end of the show animation, whose completion must not arrive after the
  // menu is gone.
  rt.advance(2000);
  EXPECT_FALSE(completed);
  menu->clean();
  EXPECT_EQ(closes, 1);
  // The second clean() still logs its line but makes no further close request.
  EXPECT_EQ(log.count("DEBUG: menuDecorator:clean()"), 2);
}

TEST_F(MenuTest, ShadeSwallowsTouchesAndClosesTheMenuOnlyWhenAsked) {
  for (const bool closesOnShade : {false, true}) {
    closes = 0;
    int beneath = 0;
    // The rectangle fills the content area and goes in at index 0, below the menu, so it would
    // count any touch that the shade or the panel let through.
    auto under = platform::newRect(240, 160, 480, 320);
    under->addTouchListener([&](platform::TouchEvent&) { return ++beneath, true; });
    rt.stage().insert(0, under);
    auto menu = makeMenu({.doesBackgroundTouchCloseMenu = closesOnShade});
    menu->show();
    rt.advance(1000);
    // The point (340, 210) lies inside the panel, so it must not close the menu even when the
    // shade does; (20, 20) lies outside.
    tapAt(240 + 100, 160 + 50);  // the panel's background
    EXPECT_EQ(closes, 0);
    tapAt(20, 20);  // the shade
    EXPECT_EQ(closes, closesOnShade ? 1 : 0);
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(log.contains("DEBUG: menuShadeRect.touch() ended"));
    menu->clean();
    under->removeSelf();
  }
}

TEST_F(MenuTest, CloseMenuAfterDelayAsksToCloseThatLongAfterTheAnimationInsteadOfCompleting) {
  auto menu = makeMenu();
  bool completed = false;
  menu->show({.onComplete = [&] { completed = true; }, .closeMenuAfterDelay = 3000});
  // The delay starts when the animation ends, so the request is due at about 800 + 3000 = 3800 ms:
  // nothing at 3790, closed by 3820.
  rt.advance(800 + 2990);
  EXPECT_EQ(closes, 0);
  rt.advance(30);  // within a frame of the 3000 ms
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(completed);
}

TEST_F(MenuTest, PanelHoldsBackgroundBarsContentAndCloseButtonWhereAsked) {
  struct Case {
    MenuOptions options;
    int bars;
    double buttonX, buttonY;
  };
  // With a panel of 300 by 200 the default button centre is (-118, -68), measured from the panel's
  // centre, and the top right one is (142, -92).
  const std::vector<Case> cases = {
      {{}, 2, -kWidth / 2 + 32, -kHeight / 2 + 32},
      {{.btnLocation = "topRight", .onlyShowDecorativeBar = 2}, 1, kWidth / 2 - 8, -kHeight / 2 + 8},
  };
  for (const auto& c : cases) {
    auto menu = makeMenu(c.options);
    menu->show({.noSFX = true});
    const auto& panel = *menu->panel();
    // The fixed three are the background, the content and the close button; the bars come between
    // background and content.
    ASSERT_EQ(panel.numChildren(), 3 + c.bars);
    EXPECT_EQ(panel.child(0)->width(), kWidth);
    // The top bar, or the bottom bar flipped when it is alone.
    EXPECT_EQ(panel.child(1)->y, (c.bars == 2 ? -1 : 1) * (kHeight / 2 - 2 - 7));
    EXPECT_EQ(panel.child(1)->yScale, c.bars == 2 ? 1 : -1);
    EXPECT_EQ(panel.child(c.bars + 1), content);
    EXPECT_EQ(menu->closeButton()->x, c.buttonX);
    EXPECT_EQ(menu->closeButton()->y, c.buttonY);
    menu->clean();
  }
  // Neither show() in the loop may leave a play record, so noSFX has to hold for both layouts.
  EXPECT_THAT(platform::headlessAudio()->records(AudioRecord::Kind::play), IsEmpty());
}

}  // namespace
}  // namespace zadozudavu
