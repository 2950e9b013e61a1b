/*
 * Opens a browser page over the kit's window and judges it by pixels read back from the X screen,
 * where the page's colour tells it from the bar. Loading, moving and closing take effect over
 * several frames, so the tests run frames until the expected state appears. The back button and
 * Escape both end in the same callback, which counts the close and cleans the overlay.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "CMN/KPUtil/BackKey.h"
#include "CMN/WebViewDecorator.h"
#include "KitWindowTest.h"
#include "platform/system/FileSystem.h"

namespace {

using cmn::testing::Rgb;
// The page's background, a colour nothing else on the screen has.
constexpr Rgb kPageColour{46, 196, 90};

bool isPageColour(const Rgb& c) {
  return std::abs(c.r - kPageColour.r) < 8 && std::abs(c.g - kPageColour.g) < 8 &&
         std::abs(c.b - kPageColour.b) < 8;
}

// The overlay in a real window over the real browser engine.
class WebViewWindowTest : public cmn::testing::KitWindowTest {
 protected:
  void SetUp() override {
    KitWindowTest::SetUp();
    // A skip or fatal failure in the base only leaves the base's SetUp, so it has to be checked
    // again before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    platform::files::writeText(*rt.files().pathForFile("page.html", platform::Directory::caches),
                               "<html><body style='margin:0;background:rgb(46,196,90)'>page</body></html>");
  }
  void TearDown() override {
    // After a close this is a second clean, because the callback already did one; after a skip
    // there is no overlay at all.
    if (overlay) overlay->clean();
    overlay.reset();
  }

  void open() {
    overlay = platform::make<CMN::WebViewDecorator>();
    overlay->x = 240;
    overlay->y = 160;
    rt.stage().insert(overlay);
    overlay->decorate("page.html",
                      [this] {
                        ++closes;
                        // The member still holds the overlay here, so it outlives its own callback
                        // until TearDown lets go.
                        overlay->clean();
                      },
                      {.baseDir = platform::Directory::caches});
  }
  void pressEscapeOnPage() {
    const auto at = onScreen(240, 200);
    // The pointer goes onto the page, below the bar, before the key is sent; the caller then runs
    // the frames that handle it.
    screen->movePointerTo(at.x, at.y);
    frame();
    screen->pressEscape();
  }

  std::shared_ptr<CMN::WebViewDecorator> overlay;
  int closes = 0;
};

TEST_F(WebViewWindowTest, PageShowsBelowTheBarAndTheBackButtonClosesIt) {
  open();
  ASSERT_TRUE(runUntil([&] { return isPageColour(screenAt(240, 200)); })) << "the page never showed";
  EXPECT_TRUE(isPageColour(screenAt(240, 52))) << "the page starts 50 below the screen's top";
  EXPECT_FALSE(isPageColour(screenAt(240, 30))) << "the bar stays above the page";
  const auto before = onScreen(0, 0);
  // Content points are turned into screen points at the window's current place, so the same 52 and
  // 30 sample the new position after the move.
  screen->moveWindow(window->x11Window(), before.x + 120, before.y + 60);
  ASSERT_TRUE(runUntil([&] { return onScreen(0, 0).x == before.x + 120; })) << "the window never moved";
  EXPECT_TRUE(runUntil([&] { return isPageColour(screenAt(240, 52)) && !isPageColour(screenAt(240, 30)); }))
      << "the page follows the window";
  rt.tap(25, 25);
  ASSERT_TRUE(runUntil([&] { return !isPageColour(screenAt(240, 200)); })) << "the page stayed";
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(suspends, 0);
}

TEST_F(WebViewWindowTest, EscapeOnThePageIsTheAppsBackKey) {
  CMN::KPUtil::enableBackBtnHandling(true);
  open();
  ASSERT_TRUE(runUntil([&] { return isPageColour(screenAt(240, 200)); })) << "the page never showed";
  pressEscapeOnPage();
  ASSERT_TRUE(runUntil([&] { return closes > 0; })) << "the key never reached the app";
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(CMN::KPUtil::backBtnStackNames().empty());
  EXPECT_EQ(suspends, 0) << "the focus moving to the page is not a suspend";
}

}  // namespace
