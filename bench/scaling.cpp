// Costs that should grow with the number of objects and no faster. Display trees of 1,000, 10,000
// and 100,000 objects — pictures, texts and groups each moved by a running transition — are updated
// by the engine and drawn in a window; each prints its cost per object. A shelf of 10, 100 and
// 1,000 books in the paged scroller prints the cost of a whole frame, update and drawing, which the
// books off screen should not raise. Each tree is also drawn by bare SDL, in turns with the
// renderer: the same copies of the same textures to the same places, so that what the GL costs
// per copy stands beside what the renderer adds. Goals: the cost per object of the largest tree at most 1.5
// times that of the smallest, and the frame of the largest shelf at most 1.5 times the smallest's.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CMN/PanelScrollViewDecorator.h"
#include "Median.h"
#include "Turns.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/motion/Transition.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextRenderer.h"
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

// The copies the renderer makes of the tree, made by bare SDL on the same renderer: the picture
// loaded and the text rendered as the renderer does, each copy's rect found once before the frames
// from the tree's own layout, so that a frame only clears, copies and presents.
class BareTree {
 public:
  BareTree(Runtime& rt, const std::string& picture) : renderer_(SDL_GetRenderer(SDL_GL_GetCurrentWindow())) {
    if (!renderer_) return;
    // In the renderer's pixel format, as the renderer loads it: a paletted file would otherwise
    // make a texture without alpha, which the GL samples at another cost.
    SDL_Surface* loaded = IMG_Load(picture.c_str());
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (argb) picture_ = SDL_CreateTextureFromSurface(renderer_, argb);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    if (!picture_) return;
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_BLEND);
    const DisplayMetrics& m = rt.display();
    scale_ = m.scale();
    const Affine toPixels{scale_, 0, 0, scale_, -m.screenOriginX() * scale_, -m.screenOriginY() * scale_};
    for (const auto& child : rt.stage().children()) add(*child, toPixels);
  }
  ~BareTree() {
    if (picture_) SDL_DestroyTexture(picture_);
  }
  bool ok() const { return picture_ && !copies_.empty(); }

  void paint() const {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const auto& [texture, dst] : copies_) SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  }
  void draw() const {
    paint();
    SDL_RenderPresent(renderer_);
  }

 private:
  void add(const DisplayObject& obj, const Affine& parentToPixels) {
    const Affine toPixels = parentToPixels * obj.localTransform();
    if (const auto* group = dynamic_cast<const Group*>(&obj)) {
      for (const auto& child : group->children()) add(*child, toPixels);
    } else if (dynamic_cast<const Image*>(&obj)) {
      copy(picture_, obj.localBounds(), toPixels);
    } else if (const auto* text = dynamic_cast<const Text*>(&obj)) {
      const TextLine& line = text->lines().front();
      const auto row =
          texts_.row(text->font(), static_cast<int>(std::lround(text->size() * scale_)), line.text);
      const Bounds box = text->localBounds();
      const double x0 = box.xMin + line.x, y0 = box.yMin + line.y + row.top / scale_;
      copy(row.texture, Bounds::of(x0, y0, x0 + row.width / scale_, y0 + row.height / scale_), toPixels);
    }
  }
  // Unturned and unscaled but for the screen's scale, as every object of the tree is.
  void copy(SDL_Texture* texture, const Bounds& local, const Affine& m) {
    const Point centre = m.apply({(local.xMin + local.xMax) / 2, (local.yMin + local.yMax) / 2});
    const float w = static_cast<float>(local.width() * m.a), h = static_cast<float>(local.height() * m.d);
    copies_.push_back(
        {texture, {static_cast<float>(centre.x) - w / 2, static_cast<float>(centre.y) - h / 2, w, h}});
  }

  SDL_Renderer* renderer_;
  SDL_Texture* picture_ = nullptr;
  sdl::TextRenderer texts_{renderer_};
  double scale_ = 1;
  std::vector<std::pair<SDL_Texture*, SDL_FRect>> copies_;
};

// The renderer's frames and bare SDL's in turns, one frame a turn (a frame of the largest tree is
// long enough on its own), after a check that both put the same pixels on the screen. Reports
// bare SDL's median frame per object ("us_per_object"), the renderer's in the same turns
// ("ours_us_per_object") and the median of the turns' ratios ("to_bare").
void treeDrawBare(benchmark::State& state, int objects) {
  Window w;
  if (!w.window) return state.SkipWithError("no window");
  buildTree(w.rt, objects);
  const BareTree bare(w.rt, w.path("picture.png"));
  if (!bare.ok())
    return state.SkipWithError("the window draws without SDL's renderer, or the picture did not load");
  auto& renderer = w.window->renderer();
  renderer.draw(w.rt.stage());
  const auto ours = renderer.readPixels();
  bare.paint();
  if (renderer.readPixels().argb != ours.argb) return state.SkipWithError("bare SDL draws other pixels");
  const Turns turns = takeTurns(
      state, {.framesPerTurn = 1, .warmUpFrames = kWarmUpFrames},
      [&] {
        renderer.draw(w.rt.stage());
        renderer.present();
      },
      [&] { bare.draw(); });
  const double usPerObject = 1000.0 / objects;
  state.counters["us_per_object"] = median(turns.bare) * usPerObject;
  state.counters["ours_us_per_object"] = median(turns.ours) * usPerObject;
  state.counters["to_bare"] = median(turns.ratios);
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
    benchmark::RegisterBenchmark(("BM_TreeDrawBare" + std::to_string(n)).c_str(), treeDrawBare, n)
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
