/*
 * Plays the first scene in a 568 by 320 window, narrows the window to 480 and taps a button where
 * it now appears. Button centres go from content coordinates to window points through SDL's own
 * conversion, and the tap returns through SDL's event queue, so drawing and input must agree on
 * the scaling. The test runs once with mouse events and once with finger events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/DisplayMetrics.h"
#include "platform/sdl/SdlWindow.h"
#include "scenarios/StoryPlay.h"

namespace {

enum class Pointer { mouse, finger };

// The story in a real window that the desktop resizes mid-story: the scenes keep the layout they
// were made for, and the picture and the input are scaled into the new size together.
class ResizedWindowTest : public scenarios::StoryPlayTest, public ::testing::WithParamInterface<Pointer> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string error;
    window = platform::sdl::SdlWindow::open(rt, {.width = 568, .height = 320}, error);
    ASSERT_TRUE(window) << error;
  }

  // Resizes the window and lets SDL hear of it.
  void resize(int width, int height) {
    SDL_SetWindowSize(window->sdlWindow(), width, height);
    int w = 0, h = 0;
    // The desktop may apply a new size late, so events are pumped and the size read again up to
    // 200 times with 10 ms between, about two seconds. Starting w and h at 0 makes sure the size
    // is read at least once.
    for (int i = 0; i < 200 && (w != width || h != height); ++i) {
      window->pumpEvents();
      SDL_GetWindowSize(window->sdlWindow(), &w, &h);
      if (w != width || h != height) SDL_Delay(10);
    }
    window->pumpEvents();
    // A failed assertion here leaves only this helper; the test that called it runs on.
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
  }

  // Where a content point shows in the window, in its points.
  SDL_Point inWindow(platform::Point content) {
    const auto& m = rt.display();
    SDL_Point p{};
    // Content is first turned into the renderer's logical pixels, then SDL applies the current
    // window scaling. When a picture 568 wide fills a window 480 wide, logical x 284 shows at 240.
    SDL_RenderLogicalToWindow(SDL_GetRenderer(window->sdlWindow()),
                              static_cast<float>((content.x - m.screenOriginX()) * m.scale()),
                              static_cast<float>((content.y - m.screenOriginY()) * m.scale()), &p.x, &p.y);
    return p;
  }

  void tapInWindow(SDL_Point p) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window->sdlWindow(), &w, &h);
    for (const bool down : {true, false}) {
      SDL_Event e{};
      if (GetParam() == Pointer::mouse) {
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        // The values follow the field order of SDL's struct, with timestamp, device and padding
        // left at 0. The type is set on the line above because it is read again here.
        e.button = {e.type,
                    0,
                    SDL_GetWindowID(window->sdlWindow()),
                    0,
                    SDL_BUTTON_LEFT,
                    static_cast<Uint8>(down ? SDL_PRESSED : SDL_RELEASED),
                    1,
                    0,
                    static_cast<int>(p.x),
                    static_cast<int>(p.y)};
      } else {
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.windowID = SDL_GetWindowID(window->sdlWindow());
        e.tfinger.fingerId = 7;
        // SDL gives finger positions as fractions of the window, unlike the mouse's points: x 240
        // in a width of 480 is sent as 0.5.
        e.tfinger.x = static_cast<float>(p.x) / static_cast<float>(w);
        e.tfinger.y = static_cast<float>(p.y) / static_cast<float>(h);
      }
      SDL_PushEvent(&e);
      window->pumpEvents();
      // A frame passes after the press and again after the release, so the story meets them as
      // separate steps.
      rt.advance(rt.frameInterval());
    }
  }

  std::unique_ptr<platform::sdl::SdlWindow> window;
};

TEST_P(ResizedWindowTest, NextStaysInTheNarrowedWindowAndATapThereGoesOn) {
  skipPuzzles();
  enterStory();
  playScene({"cat"});
  resize(480, 320);
  EXPECT_EQ(rt.display().pixelWidth(), 568) << "the scenes' screen stays as they were made for it";

  // Worked out after the resize, as the conversion uses the window's present size.
  const SDL_Point next = inWindow(centreOf(*button(scenarios::kNext)));
  const SDL_Point home = inWindow(centreOf(*button(scenarios::kHome)));
  for (const SDL_Point p : {next, home}) {
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 480);
  }
  tapInWindow(next);
  // Allows for two fades, with 50 ms to spare, before the scene number is read.
  rt.advance(2 * WordSelectionScene::kFadeMs + 50);
  EXPECT_EQ(story().sceneNumber(), 2);
}

INSTANTIATE_TEST_SUITE_P(Pointers, ResizedWindowTest, ::testing::Values(Pointer::mouse, Pointer::finger),
                         [](const auto& info) { return info.param == Pointer::mouse ? "Mouse" : "Finger"; });

}  // namespace
