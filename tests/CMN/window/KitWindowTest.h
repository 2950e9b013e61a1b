#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Screen.h"
#include "XScreen.h"
#include "platform/native/Native.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowNativeBackend.h"
#include "support/TestRuntime.h"

namespace cmn::testing {

// The kit in a real 480 x 320 window on the X screen, with the window's native interface and the
// global configuration of this screen; frames run on the wall clock as the app's loop runs them.
class KitWindowTest : public ::testing::Test {
 protected:
  static constexpr double kGiveUpMs = 20000;
  static constexpr int kSettleFrames = 10;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Xvfb has no GPU for WebKit's compositing.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    screen = XScreen::open();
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
    // The X server maps and places the new window over a few turns.
    for (int i = 0; i < kSettleFrames; ++i) frame();
  }
  ~KitWindowTest() override { CMN::globals() = {}; }

  // One frame, drawn to the window.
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
  // A content point on the X screen.
  platform::sdl::DesktopRect onScreen(double contentX, double contentY) const {
    return window->desktopRect(contentX, contentY, 0, 0);
  }
  Rgb screenAt(double contentX, double contentY) {
    const auto at = onScreen(contentX, contentY);
    return screen->pixelAt(at.x, at.y);
  }

  support::TestRuntime rt;
  std::unique_ptr<platform::sdl::SdlWindow> window;
  std::unique_ptr<XScreen> screen;
  int suspends = 0;
};

}  // namespace cmn::testing
