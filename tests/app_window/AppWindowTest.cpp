/*
 * Launches the app into a runtime shown in an SDL window and feeds it hand-made SDL events. An
 * event goes into SDL's queue, pumpEvents hands it to the runtime, and the clock is then advanced
 * so the scenes can react. The tests read the outcome from the runtime's suspend and exit state,
 * the captured log and the recorded metric events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AppStart.h"
#include "app/GalleryScene.h"
#include "app/Startup.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using app::GalleryScene;

// The app with --gallery --back-key in a real window; each event goes in through SDL's queue.
class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip ends SetUp here and the test body does not run, but TearDown still does, so it must
    // work without a window or a launched app.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    std::string error;
    window = platform::sdl::SdlWindow::open(rt, {.width = 480, .height = 320}, error);
    ASSERT_TRUE(window) << error;
    auto build = app::Startup::thisBuild();
    build.kIsLoggingDebug = true;
    app::Startup::launch(rt, build, requests.services(), {.gallery = true, .backKeyHandling = true});
    rt.advance(100);
  }
  // The globals outlive the fixture, so they are reset to keep one test's app state from reaching
  // the next.
  void TearDown() override { CMN::globals() = {}; }

  void send(SDL_Event event) {
    SDL_PushEvent(&event);
    window->pumpEvents();
    rt.advance(500);
  }
  void windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.windowID = 1;
    send(e);
  }
  void escape() {
    // Press and release each go through send, so one call moves the clock on by 1000 ms.
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = SDLK_ESCAPE;
      send(e);
    }
  }
  GalleryScene& gallery() { return *dynamic_cast<GalleryScene*>(rt.scenes().scene(GalleryScene::kName)); }

  // Members are destroyed in reverse order: the window goes before the runtime it was opened on,
  // and the log capture goes last.
  platform::LogCapture log;
  support::TestRuntime rt;
  app::testing::Requests requests;
  std::unique_ptr<platform::sdl::SdlWindow> window;
};

TEST_F(AppWindowTest, MinimisingRestoringAndClosingTheWindowAreTheSystemsSuspendResumeAndExit) {
  // Drops what the launch recorded, so the list compared at the end starts from here.
  requests.metricEvents.clear();
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(requests.metricEvents.empty()) << "a loss of focus alone is neither";
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(rt.isSuspended());
  EXPECT_TRUE(log.contains("DEBUG: system event: applicationSuspend"));
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_FALSE(rt.isSuspended());
  EXPECT_TRUE(log.contains("DEBUG: system event: applicationResume"));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Pushed by hand rather than through send, which discards the result of pumpEvents; that result
  // is how a quit is told.
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->pumpEvents());
  rt.systemEvent("applicationExit");  // as main does when its loop ends
  // A count of one shows that the quit event did not raise the exit by itself as well.
  EXPECT_EQ(log.count("DEBUG: system event: applicationExit"), 1);
  // Suspending ends the session and resuming starts a new one; the exit adds no third entry.
  EXPECT_EQ(requests.metricEvents, (std::vector<std::string>{"End Session", "New Session"}));
}

TEST_F(AppWindowTest, EscapeGoesBackThroughTheBackKeyStackAndEndsTheAppOnTheList) {
  const auto& button = *gallery().pageButtons().front();
  const platform::Point at = button.localToContent(0, 0);
  rt.tap(at.x, at.y);
  rt.advance(500);
  // The page has to be open first, or the first Escape would already act on the list.
  ASSERT_TRUE(gallery().openPageIndex());
  escape();
  EXPECT_FALSE(gallery().openPageIndex());
  EXPECT_FALSE(rt.exitRequested());
  escape();
  EXPECT_TRUE(rt.exitRequested());
}

}  // namespace
