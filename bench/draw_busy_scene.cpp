// Drawing a busy scene — 60 pictures, 20 texts, 10 masked groups, 10 wobbling pictures — and each
// kind of it alone, and an empty frame, each in turns with the least bare SDL code that draws the
// same pixels on the same renderer, so that what the platform's GL costs for the pixels stands
// beside what the renderer adds. The label names the GL renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameShare.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Mask.h"
#include "platform/display/Text.h"
#include "platform/sdl/PixelPng.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextRenderer.h"
#include "support/ResourceFolder.h"

using namespace platform;

namespace {

void writeDisc(const std::string& path, int size) {
  platform::testing::writePixelPng(path, size, size, [size](int x, int y) -> std::uint32_t {
    const int dx = x - size / 2, dy = y - size / 2;
    return dx * dx + dy * dy < size * size / 5 ? 0xffffffff : 0xff000000;
  });
}

constexpr int kPictures = 60, kTexts = 20, kMasked = 10, kWobbling = 10;
constexpr double kPictureSize = 48, kMaskedSize = 30, kWobbleSize = 60, kWobble = 8;
constexpr double kTextSize = 18;
constexpr const char* kText = "Little Pip";
constexpr const char* kFont = "Chewy";

// What a frame holds: one bit per kind of object.
enum Kinds : unsigned {
  kNone = 0,
  kPicturesOnly = 1,
  kTextsOnly = 2,
  kMasksOnly = 4,
  kWobblesOnly = 8,
  kAll = 15
};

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

struct BusyScene : support::ResourceFolder {
  std::unique_ptr<sdl::SdlWindow> window;

  explicit BusyScene(unsigned kinds) {
    writeDisc(path("disc.png"), 64);
    std::string error;
    window = sdl::SdlWindow::open(rt, {.width = 960, .height = 640, .allowInvisibleDrivers = true}, error);
    if (!window) return;
    for (int i = 0; kinds & kPicturesOnly && i < kPictures; ++i)
      add(newImageRect("disc.png", kPictureSize, kPictureSize), i);
    for (int i = 0; kinds & kTextsOnly && i < kTexts; ++i)
      add(newText({.text = kText, .font = kFont, .fontSize = kTextSize}), i);
    for (int i = 0; kinds & kMasksOnly && i < kMasked; ++i) {
      auto eye = newGroup();
      eye->insert(newImageRect("disc.png", kMaskedSize, kMaskedSize));
      eye->setMask(newMask("disc.png"));
      add(eye, i);
    }
    for (int i = 0; kinds & kWobblesOnly && i < kWobbling; ++i) {
      auto img = newImageRect("disc.png", kWobbleSize, kWobbleSize);
      img->setFillEffect("filter.wobble")->amplitude = kWobble;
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

// The same pixels by the least SDL code that draws them on the window's own renderer: what can be
// made once is made before the frames (the text's rendering, the masked picture, the wobble grid),
// and each frame only copies it.
class BareScene {
 public:
  explicit BareScene(const std::string& disc) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    renderer_ = window ? SDL_GetRenderer(window) : nullptr;
    if (!renderer_) return;
    int width = 0;
    SDL_GetRendererOutputSize(renderer_, &width, nullptr);
    scale_ = static_cast<float>(width) / 480;
    disc_ = IMG_LoadTexture(renderer_, disc.c_str());
    if (!disc_) return;
    SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
    makeText();
    makeMasked();
    makeWobbleGrid();
  }
  ~BareScene() {
    for (auto* t : {disc_, text_, masked_}) {
      if (t) SDL_DestroyTexture(t);
    }
  }
  bool ok() const { return disc_ && text_ && masked_; }

  void draw(unsigned kinds) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (kinds & kPicturesOnly) copies(disc_, kPictures, kPictureSize * scale_, kPictureSize * scale_);
    if (kinds & kTextsOnly) copies(text_, kTexts, textW_, textH_);
    if (kinds & kMasksOnly) copies(masked_, kMasked, maskedSide_, maskedSide_);
    if (kinds & kWobblesOnly)
      SDL_RenderGeometry(renderer_, disc_, wobbleVertices_.data(), static_cast<int>(wobbleVertices_.size()),
                         wobbleIndices_.data(), static_cast<int>(wobbleIndices_.size()));
    SDL_RenderPresent(renderer_);
  }

 private:
  void copies(SDL_Texture* texture, int count, double w, double h) {
    for (int i = 0; i < count; ++i) {
      const Point at = placeOf(i);
      const SDL_FRect dst{static_cast<float>(at.x * scale_ - w / 2),
                          static_cast<float>(at.y * scale_ - h / 2), static_cast<float>(w),
                          static_cast<float>(h)};
      SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    }
  }
  void makeText() {
    sdl::TextRenderer texts(renderer_);
    const auto row = texts.row(kFont, static_cast<int>(kTextSize * scale_), kText);
    if (!row.texture) return;
    // The row's texture belongs to the renderer of texts: it is copied into one of our own.
    text_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, row.width,
                              row.height);
    textW_ = row.width, textH_ = row.height;
    SDL_SetTextureBlendMode(text_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, text_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(row.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, row.texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  // The masked picture as it looks: the small disc inside the mask's disc.
  void makeMasked() {
    maskedSide_ = static_cast<int>(64 * scale_);
    masked_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, maskedSide_,
                                maskedSide_);
    if (!masked_) return;
    SDL_SetTextureBlendMode(masked_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, masked_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    const float side = static_cast<float>(kMaskedSize * scale_);
    const SDL_FRect dst{(maskedSide_ - side) / 2, (maskedSide_ - side) / 2, side, side};
    SDL_RenderCopyF(renderer_, disc_, nullptr, &dst);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  // All the wobbling pictures in one grid of triangles, bent as the renderer bends them.
  void makeWobbleGrid() {
    constexpr int n = 8;
    for (int k = 0; k < kWobbling; ++k) {
      const Point at = placeOf(k);
      const int base = static_cast<int>(wobbleVertices_.size());
      for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
          const double fu = static_cast<double>(i) / n, fv = static_cast<double>(j) / n;
          double x = (fu - 0.5) * kWobbleSize, y = (fv - 0.5) * kWobbleSize;
          x += kWobble * std::sin(fv * M_PI) * std::sin(fu * M_PI);
          y += kWobble * 0.5 * std::sin(fu * 2 * M_PI) * std::sin(fv * M_PI);
          wobbleVertices_.push_back(
              {{static_cast<float>((at.x + x) * scale_), static_cast<float>((at.y + y) * scale_)},
               {255, 255, 255, 255},
               {static_cast<float>(fu), static_cast<float>(fv)}});
        }
      }
      for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
          const int a = base + j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
          wobbleIndices_.insert(wobbleIndices_.end(), {a, b, c, b, d, c});
        }
      }
    }
  }

  SDL_Renderer* renderer_ = nullptr;
  float scale_ = 1;
  SDL_Texture* disc_ = nullptr;
  SDL_Texture* text_ = nullptr;
  SDL_Texture* masked_ = nullptr;
  int textW_ = 0, textH_ = 0, maskedSide_ = 0;
  std::vector<SDL_Vertex> wobbleVertices_;
  std::vector<int> wobbleIndices_;
};

// The renderer's frames and bare SDL's in turns on the same window, so that the machine's other
// work weighs on both alike.
void drawKinds(benchmark::State& state, unsigned kinds) {
  BusyScene scene(kinds);
  if (!scene.window) return state.SkipWithError("no window");
  BareScene bare(scene.path("disc.png"));
  if (!bare.ok()) return state.SkipWithError("the window draws without GL, or its pictures did not load");
  state.SetLabel(glRenderer());
  auto& renderer = scene.window->renderer();
  timeFramesAgainstBare(
      state,
      [&] {
        renderer.draw(scene.rt.stage());
        renderer.present();
      },
      [&] { bare.draw(kinds); });
}

#define DRAW_KIND(Name, kinds)                  \
  void BM_Draw##Name(benchmark::State& state) { \
    drawKinds(state, kinds);                    \
  }                                             \
  BENCHMARK(BM_Draw##Name)->Unit(benchmark::kMillisecond)->MinTime(1.0)

DRAW_KIND(EmptyFrame, kNone);
DRAW_KIND(BusyScene, kAll);
DRAW_KIND(Pictures, kPicturesOnly);
DRAW_KIND(Texts, kTextsOnly);
DRAW_KIND(Masks, kMasksOnly);
DRAW_KIND(Wobbles, kWobblesOnly);

}  // namespace

BENCHMARK_MAIN();
