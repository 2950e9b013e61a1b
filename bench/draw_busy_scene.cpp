// Drawing a busy scene — 60 pictures, 20 texts, 10 masked groups, 10 wobbling pictures — against
// clearing and presenting an empty frame, both on the same renderer in the same run. Its 60 pictures
// alone are drawn twice more, by the renderer and by bare SDL copies, so that what the platform's GL
// costs for the same pixels stands beside what the renderer adds. The label names the GL renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "FrameShare.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Mask.h"
#include "platform/display/Text.h"
#include "platform/headless/HeadlessRuntime.h"
#include "platform/headless/ResourceFolder.h"
#include "platform/sdl/PixelPng.h"
#include "platform/sdl/SdlWindow.h"

using namespace platform;

namespace {

void writeDisc(const std::string& path, int size) {
  platform::testing::writePixelPng(path, size, size, [size](int x, int y) -> std::uint32_t {
    const int dx = x - size / 2, dy = y - size / 2;
    return dx * dx + dy * dy < size * size / 5 ? 0xffffffff : 0xff000000;
  });
}

constexpr int kPictures = 60;
constexpr double kPictureSize = 48;

// Where the i-th of a kind goes in the 480 x 320 content area.
Point placeOf(int i) {
  return {20.0 + (i * 47) % 440, 20.0 + (i * 31) % 280};
}

// The name of the GL renderer the pixels are drawn by ("llvmpipe ..." for Mesa's software GL).
std::string glRenderer() {
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "no GL";
}

struct BusyScene : platform::testing::ResourceFolder {
  std::unique_ptr<sdl::SdlWindow> window;

  explicit BusyScene(bool picturesOnly = false) {
    writeDisc(path("disc.png"), 64);
    std::string error;
    window = sdl::SdlWindow::open(rt, {.width = 960, .height = 640, .allowInvisibleDrivers = true}, error);
    if (!window) return;
    for (int i = 0; i < kPictures; ++i) add(newImageRect("disc.png", kPictureSize, kPictureSize), i);
    if (picturesOnly) return;
    for (int i = 0; i < 20; ++i) add(newText({.text = "Little Pip", .font = "Chewy", .fontSize = 18}), i);
    for (int i = 0; i < 10; ++i) {
      auto eye = newGroup();
      eye->insert(newImageRect("disc.png", 30, 30));
      eye->setMask(newMask("disc.png"));
      add(eye, i);
    }
    for (int i = 0; i < 10; ++i) {
      auto img = newImageRect("disc.png", 60, 60);
      img->setFillEffect("filter.wobble")->amplitude = 8;
      add(img, i);
    }
  }
  void add(const std::shared_ptr<DisplayObject>& obj, int i) {
    const Point at = placeOf(i);
    obj->x = at.x;
    obj->y = at.y;
    rt.stage().insert(obj);
  }
};

void drawStage(benchmark::State& state, bool picturesOnly) {
  BusyScene scene(picturesOnly);
  if (!scene.window) return state.SkipWithError("no window");
  state.SetLabel(glRenderer());
  timeFrames(state, [&] {
    scene.window->renderer().draw(scene.rt.stage());
    scene.window->renderer().present();
  });
}

void BM_DrawBusyScene(benchmark::State& state) {
  drawStage(state, false);
}

void BM_DrawPictures(benchmark::State& state) {
  drawStage(state, true);
}

// The same 60 pictures as plain SDL copies on the window's own renderer, with nothing of ours between.
void BM_DrawPicturesBareSdl(benchmark::State& state) {
  BusyScene scene(true);
  if (!scene.window) return state.SkipWithError("no window");
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  if (!renderer) return state.SkipWithError("the window draws without GL");
  SDL_Texture* disc = IMG_LoadTexture(renderer, scene.path("disc.png").c_str());
  if (!disc) return state.SkipWithError("cannot load the picture");
  SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
  int width = 0;
  SDL_GetRendererOutputSize(renderer, &width, nullptr);
  const float scale = static_cast<float>(width) / 480, size = static_cast<float>(kPictureSize) * scale;
  timeFrames(state, [&] {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < kPictures; ++i) {
      const Point at = placeOf(i);
      const SDL_FRect dst{static_cast<float>(at.x) * scale - size / 2,
                          static_cast<float>(at.y) * scale - size / 2, size, size};
      SDL_RenderCopyF(renderer, disc, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
  });
  SDL_DestroyTexture(disc);
}

void BM_DrawEmptyFrame(benchmark::State& state) {
  BusyScene scene;
  if (!scene.window) {
    state.SkipWithError("no window");
    return;
  }
  auto empty = std::make_shared<Stage>();
  timeFrames(state, [&] {
    scene.window->renderer().draw(*empty);
    scene.window->renderer().present();
  });
}

BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawBusyScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawPictures)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DrawPicturesBareSdl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
