#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CMN/KPUtil/BackKey.h"
#include "CMN/KPUtil/Screen.h"
#include "CMN/KitTest.h"
#include "CMN/WebViewDecorator.h"
#include "XScreen.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/native/Native.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowNativeBackend.h"

namespace {

using cmn::testing::Rgb;
// The page's background, a colour nothing else on the screen has.
constexpr Rgb kPageColour{46, 196, 90};
constexpr double kGiveUpMs = 20000;

bool isPageColour(const Rgb& c) {
  return std::abs(c.r - kPageColour.r) < 8 && std::abs(c.g - kPageColour.g) < 8 &&
         std::abs(c.b - kPageColour.b) < 8;
}

// The app in a real window over the real browser engine, with the global configuration of this
// screen, and the X screen read back pixel by pixel.
class WebViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Xvfb has no GPU for WebKit's compositing.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    screen = cmn::testing::XScreen::open();
    ASSERT_TRUE(screen);
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    rt.setScreenSize(480, 320);
    std::string error;
    window = platform::sdl::SdlWindow::open(rt, {.width = 480, .height = 320}, error);
    ASSERT_TRUE(window) << error;
    auto backend = std::make_unique<platform::sdl::WindowNativeBackend>(rt);
    backend->attachWindow(window.get());
    platform::installNativeBackend(std::move(backend));
    CMN::globals() = {};
    CMN::globals().kIsOnAndroid = true;
    CMN::KPUtil::setScreenGlobals();
    rt.addSystemListener([this](const platform::SystemEvent& e) {
      if (e.type == "applicationSuspend") ++suspends;
    });
    platform::files::writeText(*rt.files().pathForFile("page.html", platform::Directory::caches),
                               "<html><body style='margin:0;background:rgb(46,196,90)'>page</body></html>");
  }
  void TearDown() override {
    if (overlay) overlay->clean();
    overlay.reset();
    CMN::globals() = {};
  }

  void open() {
    overlay = platform::make<CMN::WebViewDecorator>();
    overlay->x = 240;
    overlay->y = 160;
    rt.stage().insert(overlay);
    overlay->decorate("page.html",
                      [this] {
                        ++closes;
                        overlay->clean();
                      },
                      {.baseDir = platform::Directory::caches});
  }
  // One frame on the wall clock, drawn to the window.
  void frame() {
    window->pumpEvents();
    rt.advance(16);
    window->renderer().draw(rt.stage());
    window->renderer().present();
    usleep(16000);
  }
  bool runUntil(const std::function<bool()>& done) {
    for (double waited = 0; waited < kGiveUpMs; waited += 32) {
      frame();
      if (done()) return true;
    }
    return false;
  }
  Rgb screenAt(double contentX, double contentY) {
    const auto at = window->desktopRect(contentX, contentY, 0, 0);
    return screen->pixelAt(at.x, at.y);
  }
  void pressEscapeOnPage() {
    const auto at = window->desktopRect(240, 200, 0, 0);
    screen->movePointerTo(at.x, at.y);
    frame();
    screen->pressEscape();
  }

  platform::HeadlessRuntime rt;
  std::unique_ptr<platform::sdl::SdlWindow> window;
  std::shared_ptr<CMN::WebViewDecorator> overlay;
  std::unique_ptr<cmn::testing::XScreen> screen;
  int closes = 0, suspends = 0;
};

TEST_F(WebViewWindowTest, PageShowsBelowTheBarAndTheBackButtonClosesIt) {
  open();
  ASSERT_TRUE(runUntil([&] { return isPageColour(screenAt(240, 200)); })) << "the page never showed";
  EXPECT_TRUE(isPageColour(screenAt(240, 52))) << "the page starts 50 below the screen's top";
  EXPECT_FALSE(isPageColour(screenAt(240, 30))) << "the bar stays above the page";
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
