/*
 * Checks when a frame renderer really draws, when it frees textures and how it gets over a drawing
 * error. Canvas joins a runtime with an offscreen target and counts finished draws through the
 * renderer's callbacks. Creating a FrameRenderer installs it in the runtime, after which advancing
 * the runtime by frame intervals makes it look at the stage. The window loop test runs on a real
 * SDL window and wall clock instead, and is skipped where none can be opened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/PaintedObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "support/ResourceFolder.h"

using namespace platform;

namespace {

struct Canvas : support::ResourceFolder {
  std::unique_ptr<sdl::OffscreenCanvas> canvas;
  int drawn = 0;
  bool redraw = false;

  Canvas() {
    // Set first, because the canvas is built from the runtime's display.
    rt.setScreenSize(480, 320);
    canvas = std::make_unique<sdl::OffscreenCanvas>(rt.display());
    EXPECT_TRUE(canvas->ok());
  }
  // The callbacks keep a pointer to this Canvas, so it has to outlive the renderer that gets them;
  // the tests declare the renderer after it.
  sdl::FrameRendererOptions counting(bool drawEachFrame = true) {
    // Reading the flag also clears it, so one request leads to one extra draw and not to a draw in
    // each later frame.
    return {.takeRedraw = [this] { return std::exchange(redraw, false); },
            .afterDraw = [this] { ++drawn; },
            .drawEachFrame = drawEachFrame};
  }
  void frames(int n) { rt.advance(n * rt.frameInterval()); }
  // The top left pixel of a screenshot taken through the installed renderer, as "r,g,b".
  std::string screenshotCorner() {
    const std::string shot = path("shot.png");
    // Failures come back as text, so a comparison with a colour fails and shows which step went
    // wrong.
    if (!rt.renderer() || !rt.renderer()->saveScreenshot(rt.stage(), shot)) return "no screenshot";
    SDL_Surface* png = IMG_Load(shot.c_str());
    if (!png) return "unreadable";
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(*static_cast<const std::uint32_t*>(png->pixels), png->format, &r, &g, &b);
    SDL_FreeSurface(png);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
  }
};

TEST(FrameRenderer, AStillPictureIsDrawnOnceAndAgainWhenItChangesOrMustBeRedrawn) {
  Canvas c;
  auto box = newRect(100, 100, 20, 20);
  c.rt.stage().insert(box);
  sdl::FrameRenderer frames(c.rt, c.canvas->renderer(), c.counting());
  ASSERT_EQ(c.rt.renderer(), &frames);
  c.frames(5);
  // Five frames passed, but nothing changed after the first, so the other four draw nothing.
  EXPECT_EQ(c.drawn, 1);
  box->x = 101;
  c.frames(5);
  EXPECT_EQ(c.drawn, 2);
  c.redraw = true;
  c.frames(5);
  EXPECT_EQ(c.drawn, 3) << "a window that was uncovered shows its picture again";
}

TEST(FrameRenderer, ACanvasNobodyLooksAtDrawsOnlyItsScreenshots) {
  Canvas c;
  // Centred on the 480 x 320 screen and just as large, so the corner pixel has its colour.
  auto box = newRect(240, 160, 480, 320);
  box->setFillColor(1, 0, 0);
  c.rt.stage().insert(box);
  {
    // Lives in its own block so that its destructor runs before the last check.
    sdl::FrameRenderer frames(c.rt, c.canvas->renderer(), c.counting(false));
    c.frames(5);
    EXPECT_EQ(c.drawn, 0);
    // The frames above drew nothing, so the red can only come from a draw made for the screenshot.
    EXPECT_EQ(c.screenshotCorner(), "255,0,0");
  }
  EXPECT_EQ(c.rt.renderer(), nullptr) << "a renderer that is gone is not left installed";
}

struct PictureScene : Scene {
  explicit PictureScene(std::string file) : file(std::move(file)) {}
  void create(const SceneEvent&) override { view()->insert(newImageRect(file, 10, 10)); }
  std::string file;
};

TEST(FrameRenderer, PicturesOnlyTheOldSceneShowedAreFreedOnceTheChangeHasFinished) {
  Canvas c;
  c.writePng("a.png");
  c.writePng("b.png");
  auto& scenes = c.rt.scenes();
  scenes.registerScene("A", [] { return std::make_unique<PictureScene>("a.png"); });
  scenes.registerScene("B", [] { return std::make_unique<PictureScene>("b.png"); });
  sdl::FrameRenderer frames(c.rt, c.canvas->renderer());
  scenes.gotoScene("A");
  c.frames(2);
  // As the app does: the scene left behind goes once it is hidden.
  c.rt.addEnterFrameListener([&](const EnterFrameEvent&) {
    // Waits for the end of the change, as A's picture is still needed during the cross-fade. Later
    // frames call this again, which does nothing once A is no longer loaded.
    if (scenes.currentSceneName() == "B" && !scenes.isChanging()) scenes.removeScene("A");
  });
  scenes.gotoScene("B", {.effect = "crossFade", .time = 200});
  const auto& textures = c.canvas->renderer().textures();
  c.frames(6);
  EXPECT_TRUE(textures.holds(c.path("a.png")) && textures.holds(c.path("b.png")))
      << "both show in a cross-fade";
  // Takes the change past its end: the listener removes A, and then nothing shows a.png.
  c.frames(20);
  EXPECT_FALSE(textures.holds(c.path("a.png")));
  EXPECT_TRUE(textures.holds(c.path("b.png")));
}

// A box whose bounds cannot be worked out while `failing` holds, so drawing it throws.
struct FailingBox : Container {
  FailingBox() : Container(10, 10) {}
  Bounds localBounds() const override {
    if (failing) throw std::runtime_error("no bounds");
    return Container::localBounds();
  }
  // Starts true so the first draw fails; a test clears it to let drawing succeed.
  bool failing = true;
};

TEST(WindowLoop, ADrawingErrorGoesToTheErrorListenerAndTheLoopGoesOnDrawing) {
  DeviceRuntime rt;
  std::string error;
  auto window = sdl::SdlWindow::open(rt, {.width = 480, .height = 320, .allowInvisibleDrivers = true}, error);
  if (!window) GTEST_SKIP() << "no display: " << error;
  auto box = make<FailingBox>();
  rt.stage().insert(box);
  std::vector<UnhandledErrorEvent> errors;
  rt.setUnhandledErrorListener([&](const UnhandledErrorEvent& e) {
    errors.push_back(e);
    // The third error mends the box, so exactly three frames fail and the next one can be drawn.
    if (errors.size() == 3) box->failing = false;
    return true;
  });
  // Called only after a frame was drawn, so a requested exit proves that the loop got past the
  // errors.
  sdl::FrameRenderer frames(rt, window->renderer(), {.afterDraw = [&] { rt.requestExit(); }});
  sdl::runOnWallClock(rt, *window, 10000);
  // Must stop the test on a mismatch, since front() on an empty vector is undefined.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors.front().errorMessage, "no bounds");
  EXPECT_THAT(errors.front().stackTrace, ::testing::StartsWith("in drawing"));
  EXPECT_TRUE(rt.exitRequested()) << "once the box could be drawn, a frame was";
}

TEST(FrameRenderer, AScreenshotAfterAFailedFrameIsDrawnNotOnlyCounted) {
  Canvas c;
  auto red = newRect(240, 160, 480, 320);
  red->setFillColor(1, 0, 0);
  c.rt.stage().insert(red);
  auto box = make<FailingBox>();
  c.rt.stage().insert(box);
  sdl::FrameRenderer frames(c.rt, c.canvas->renderer());
  c.frames(1);
  // Makes sure the frame failed while drawing; otherwise the screenshot below would prove nothing.
  ASSERT_EQ(c.rt.unhandledErrorCount(), 1);
  box->failing = false;
  // The tree was already looked at in the failed frame, but its picture never got finished. The
  // screenshot must draw it anew instead of taking it as already shown.
  EXPECT_EQ(c.screenshotCorner(), "255,0,0");
}

}  // namespace
