/*
 * Opens a web page overlay on a headless native backend and checks its layout, its loading state
 * and the ways to close it. decorate() places the page and bar and adds an entry to the back key
 * stack; the back key or the bar's button then calls the close function, which cleans the overlay
 * and removes both view and entry. Counters in the fixture tell a close of the overlay from a back
 * step of the scene beneath it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CMN/DecoratorTest.h"
#include "CMN/KPUtil/BackKey.h"
#include "CMN/WebViewDecorator.h"
#include "platform/display/PaintedObject.h"
#include "platform/native/HeadlessNativeBackend.h"

using platform::TouchPhase;
using ::testing::ElementsAre;

namespace {

class WebViewTest : public cmn::testing::DecoratorTest {
 protected:
  WebViewTest() {
    writePng("CMN/cmn_images/CMN_Slider_Btn.png", 48, 48);
    platform::files::writeText(*rt.files().pathForFile("page.html", platform::Directory::caches),
                               "<p>hi</p>");
    CMN::globals().kIsOnAndroid = true;
    CMN::KPUtil::enableBackBtnHandling(true);
    // Lies at the bottom of the stack, so the scene gets the back key only while no overlay has
    // its entry above it.
    CMN::KPUtil::setSceneBackBtnFxn(&sceneOwner, [this] { ++sceneBacks; }, {.name = "scene"});
  }

  // An overlay whose close function cleans it, as its callers do.
  std::shared_ptr<CMN::WebViewDecorator> open(const std::string& address,
                                              const CMN::WebViewOptions& options = {}) {
    auto overlay = platform::make<CMN::WebViewDecorator>();
    overlay->x = 240;
    overlay->y = 160;
    rt.stage().insert(overlay);
    // The close function takes a weak pointer: the overlay is handed this function, and a shared
    // pointer inside it could keep the overlay alive through itself.
    overlay->decorate(
        address,
        [this, weak = std::weak_ptr<CMN::WebViewDecorator>(overlay)] {
          ++closes;
          if (auto o = weak.lock()) o->clean();
        },
        options);
    return overlay;
  }
  // Begins and ends at one point, then gives 50 ms for whatever the release sets off.
  void tapAt(double x, double y) {
    rt.touch(TouchPhase::began, x, y);
    rt.touch(TouchPhase::ended, x, y);
    rt.advance(50);
  }

  // sceneOwner serves by its address alone, as the owner of the scene's entry; its value is not
  // used.
  int sceneOwner = 0, sceneBacks = 0, closes = 0;
};

TEST_F(WebViewTest, PageFillsTheScreenBelowTheBarAndLoadsFileOrAddress) {
  const auto local = open("page.html", {.baseDir = platform::Directory::caches});
  const auto& view = *local->webView();
  EXPECT_EQ(view.x, 240);
  // The bar takes 50 of the 320, leaving 270. Centred at 160 + 25 = 185, the page runs from 185 -
  // 135 = 50 to 185 + 135 = 320.
  EXPECT_EQ(view.y, 160 + 25);
  EXPECT_EQ(view.width, 480);
  EXPECT_EQ(view.height, 320 - 50);
  EXPECT_EQ(view.url(), "file://" + *rt.files().pathForFile("page.html", platform::Directory::caches));
  EXPECT_EQ(view.baseDir(), platform::Directory::caches);
  EXPECT_TRUE(view.isLoading());
  // The headless backend leaves the page loading until it is told otherwise, which lets the next
  // test press the back key in that state.
  platform::headlessNative()->finishLoading(*local->webView());
  EXPECT_FALSE(view.isLoading());
  EXPECT_EQ(local->bar()->contentBounds().yMin, 0);
  // Reaches 10 past the page's upper edge at 50.
  EXPECT_EQ(local->bar()->contentBounds().yMax, 60);
  EXPECT_EQ(local->backButton()->localToContent(0, 0).x, 25);
  EXPECT_EQ(local->waitLine()->text(), "Please wait for webpage to load . . .");
  local->clean();

  const auto remote = open("http://127.0.0.1:9/help");
  EXPECT_EQ(remote->webView()->url(), "http://127.0.0.1:9/help");
  EXPECT_FALSE(remote->webView()->baseDir());
  remote->clean();
  EXPECT_EQ(platform::headlessNative()->webViews().size(), 0u);
}

TEST_F(WebViewTest, BackKeyWhileLoadingClosesOnceAndDropsTheEntry) {
  const auto overlay = open("page.html", {.baseDir = platform::Directory::caches});
  const auto view = overlay->webView();
  EXPECT_THAT(CMN::KPUtil::backBtnStackNames(), ElementsAre("scene", "webView"));
  ASSERT_TRUE(view->isLoading());
  // One press closes the overlay and is used up by it; the scene's count of 1 at the end comes
  // from the second press alone.
  EXPECT_TRUE(rt.key("back", "up"));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(view->isRemoved());
  EXPECT_THAT(CMN::KPUtil::backBtnStackNames(), ElementsAre("scene"));
  EXPECT_TRUE(rt.key("back", "up"));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(sceneBacks, 1);
}

TEST_F(WebViewTest, TouchesOnTheBarNeverReachBeneathAndTheBackButtonCloses) {
  int beneath = 0;
  auto under = platform::newRect(240, 160, 480, 320);
  // Counts the touch and claims it, so any touch that the bar let through would show here.
  under->addTouchListener([&](platform::TouchEvent&) { return ++beneath, true; });
  rt.stage().insert(under);
  const auto overlay = open("page.html", {.baseDir = platform::Directory::caches});
  // Two points on the bar away from its button, one of them near the right end: neither may close
  // the overlay nor pass through.
  tapAt(100, 30);
  tapAt(470, 5);
  EXPECT_EQ(beneath, 0);
  EXPECT_EQ(closes, 0);
  // The middle of the back button, whose x the layout test finds at 25.
  tapAt(25, 25);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(overlay->isOnStage());
  overlay->clean();  // a second clean does nothing
  EXPECT_EQ(closes, 1);
  EXPECT_THAT(CMN::KPUtil::backBtnStackNames(), ElementsAre("scene"));
}

}  // namespace
