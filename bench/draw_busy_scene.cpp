// Drawing a busy scene — 60 pictures, 20 texts, 10 masked groups, 10 wobbling pictures — against
// clearing and presenting an empty frame, both on the same renderer in the same run.
#include <benchmark/benchmark.h>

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

struct BusyScene : platform::testing::ResourceFolder {
  std::unique_ptr<sdl::SdlWindow> window;

  BusyScene() {
    writeDisc(path("disc.png"), 64);
    std::string error;
    window = sdl::SdlWindow::open(rt, {.width = 960, .height = 640, .allowInvisibleDrivers = true}, error);
    if (!window) return;
    for (int i = 0; i < 60; ++i) add(newImageRect("disc.png", 48, 48), i);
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
    obj->x = 20 + (i * 47) % 440;
    obj->y = 20 + (i * 31) % 280;
    rt.stage().insert(obj);
  }
};

void BM_DrawBusyScene(benchmark::State& state) {
  BusyScene scene;
  if (!scene.window) {
    state.SkipWithError("no window");
    return;
  }
  timeFrames(state, [&] {
    scene.window->renderer().draw(scene.rt.stage());
    scene.window->renderer().present();
  });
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

}  // namespace

BENCHMARK_MAIN();
