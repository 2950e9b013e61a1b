// Costs that should grow with the number of objects and no faster. Display trees of 1,000, 10,000
// and 100,000 objects — pictures, texts and groups each moved by a running transition — are updated
// by the engine and drawn in a window; each prints its cost per object. A shelf of 10, 100 and
// 1,000 books in the paged scroller prints the cost of a whole frame, update and drawing, which the
// books off screen should not raise. Goals: the cost per object of the largest tree at most 1.5
// times that of the smallest, and the frame of the largest shelf at most 1.5 times the smallest's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CMN/PanelScrollViewDecorator.h"
#include "Median.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/motion/Transition.h"
#include "platform/sdl/SdlWindow.h"
#include "support/ResourceFolder.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUpFrames = 3;

struct Window : support::ResourceFolder {
  std::unique_ptr<sdl::SdlWindow> window;
  Window() {
    writePng("picture.png", 32, 32);
    writePng("CMN/cmn_images/CMN_Arrow_Faded.png", 8, 8);
    std::string error;
    window = sdl::SdlWindow::open(rt, {.width = 480, .height = 320, .allowInvisibleDrivers = true}, error);
  }
};

// A third pictures, a third one-word texts, a third groups on the move, spread over the screen.
void buildTree(Runtime& rt, int objects) {
  for (int i = 0; i < objects; ++i) {
    std::shared_ptr<DisplayObject> obj;
    if (i % 3 == 0) obj = newImageRect("picture.png", 16, 16);
    if (i % 3 == 1) obj = newText({.text = "Pip", .font = "Chewy", .fontSize = 12});
    if (i % 3 == 2) {
      auto group = newGroup();
      group->insert(newImageRect("picture.png", 8, 8));
      transition::to(group, {.x = 470.0, .time = 1e9});
      obj = group;
    }
    obj->x = (i * 37) % 480;
    obj->y = (i * 23) % 320;
    rt.stage().insert(obj);
  }
}

// Times `frame` and reports its cost per `per` things in the counter `name`, in microseconds: the
// median frame, since a frame of the largest trees is slow enough that one stall of the machine
// would otherwise decide the figure.
template <class F>
void timePer(benchmark::State& state, const char* name, double per, F frame) {
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = Clock::now();
    frame();
    frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  state.counters[name] = median(frames) / per;
}

void treeUpdate(benchmark::State& state, int objects) {
  Window w;
  buildTree(w.rt, objects);
  timePer(state, "us_per_object", objects, [&] { w.rt.advance(w.rt.frameInterval()); });
}

void treeDraw(benchmark::State& state, int objects) {
  Window w;
  if (!w.window) return state.SkipWithError("no window");
  buildTree(w.rt, objects);
  timePer(state, "us_per_object", objects, [&] {
    w.window->renderer().draw(w.rt.stage());
    w.window->renderer().present();
  });
}

void shelfFrame(benchmark::State& state, int books) {
  Window w;
  if (!w.window) return state.SkipWithError("no window");
  auto list = std::make_shared<CMN::PanelList>();
  for (int i = 0; i < books; ++i) list->push_back(newImageRect("picture.png", 120, 160));
  auto scroller = make<CMN::PanelScrollViewDecorator>();
  scroller->decorate(list, 160, 200, {.width = 480.0, .height = 320.0});
  scroller->x = 240;
  scroller->y = 160;
  w.rt.stage().insert(scroller);
  timePer(state, "frame_us", 1, [&] {
    w.rt.advance(w.rt.frameInterval());
    w.window->renderer().draw(w.rt.stage());
    w.window->renderer().present();
  });
}

const bool registered = [] {
  for (const int n : {1000, 10000, 100000}) {
    benchmark::RegisterBenchmark(("BM_TreeUpdate" + std::to_string(n)).c_str(), treeUpdate, n)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_TreeDraw" + std::to_string(n)).c_str(), treeDraw, n)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
  }
  for (const int n : {10, 100, 1000})
    benchmark::RegisterBenchmark(("BM_ShelfFrame" + std::to_string(n)).c_str(), shelfFrame, n)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
