#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/display/DisplayMetrics.h"
#include "platform/input/Input.h"

namespace platform::sdl {
namespace {

// Two settings of glibc's allocator for a window's run, where the software GL driver (llvmpipe) and
// the pictures move megabytes every frame and every page:
// - Every block of 256 KB or more gets a mapping of its own, which goes back to the system when it
//   is freed: pictures, their decoded copies and sounds come and go with every page. Left to itself,
//   glibc raises that threshold to the size of the first such block freed and takes the next ones
//   from the heap, where freed space is seldom given back.
// - Up to 128 MB freed at the top of the heap is kept for reuse: llvmpipe frees a frame's drawing
//   once the frame is shown, and giving that back at once only faulted it in again for the next
//   frame; on frames of many thousand objects those page faults cost more than the drawing.
void tuneAllocator() {
#if defined(__GLIBC__)
  constexpr int kOwnMappingFrom = 256 * 1024;
  constexpr int kFreeTopKept = 128 << 20;
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
  mallopt(M_TRIM_THRESHOLD, kFreeTopKept);
#endif
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(Runtime& runtime, const WindowOptions& options,
                                           std::string& error) {
  tuneAllocator();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (!options.allowInvisibleDrivers && (driver == "offscreen" || driver == "dummy")) {
    error = "no display (SDL video driver \"" + driver + "\")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN |
                       (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (!window) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, options.minimumWidth, options.minimumHeight);
  if (SDL_Surface* icon = options.iconPath.empty() ? nullptr : IMG_Load(options.iconPath.c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(runtime, window, renderer));
}

SdlWindow::SdlWindow(Runtime& runtime, SDL_Window* window, SDL_Renderer* renderer)
    : runtime_(runtime), window_(window), sdlRenderer_(renderer) {
  fixScreenSize();
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, runtime_.display());
}

SdlWindow::~SdlWindow() {
  renderer_.reset();
  SDL_DestroyRenderer(sdlRenderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The scenes are laid out once for the screen size the window opens with. A resized window shows
// that same picture scaled into it, with bars at the sides; SDL scales the drawing and maps mouse
// and finger positions back into the picture's pixels.
void SdlWindow::fixScreenSize() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  runtime_.display().setScreenSize(w, h);
  SDL_RenderSetLogicalSize(sdlRenderer_, w, h);
}

Point SdlWindow::toContent(double pixelX, double pixelY) const {
  const auto& m = runtime_.display();
  return {pixelX / m.scale() + m.screenOriginX(), pixelY / m.scale() + m.screenOriginY()};
}

DesktopRect SdlWindow::desktopRect(double centreX, double centreY, double width, double height) const {
  const auto& m = runtime_.display();
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window_, &wx, &wy);
  // Content units to the picture's pixels, then through the letterbox to the window's points,
  // which the desktop counts in.
  auto toWindow = [&](double x, double y) {
    int px = 0, py = 0;
    SDL_RenderLogicalToWindow(sdlRenderer_, static_cast<float>((x - m.screenOriginX()) * m.scale()),
                              static_cast<float>((y - m.screenOriginY()) * m.scale()), &px, &py);
    return Point{static_cast<double>(px), static_cast<double>(py)};
  };
  const Point a = toWindow(centreX - width / 2, centreY - height / 2);
  const Point b = toWindow(centreX + width / 2, centreY + height / 2);
  return {wx + static_cast<int>(std::lround(a.x)), wy + static_cast<int>(std::lround(a.y)),
          static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
}

unsigned long SdlWindow::x11Window() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

void SdlWindow::takeFocus() {
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
}

int SdlWindow::touchIdOf(long long fingerId) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
  return fingers_[fingerId] = id;
}

bool SdlWindow::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  return open_;
}

void SdlWindow::handle(const SDL_Event& event) {
  auto& input = runtime_.input();
  switch (event.type) {
    case SDL_QUIT:
      runtime_.dispatchSystemEvent("applicationExit");
      open_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      if (event.type != SDL_MOUSEMOTION && event.button.button == SDL_BUTTON_X1) {
        input.key({"back", event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up"});
        break;
      }
      if (event.type == SDL_MOUSEMOTION && !mouseDown_) break;
      const int px = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
      const int py = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
      const Point p = toContent(px, py);
      const auto phase = event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::began
                         : event.type == SDL_MOUSEBUTTONUP ? TouchPhase::ended
                                                           : TouchPhase::moved;
      if (phase == TouchPhase::began && mouseDown_) break;
      if (phase == TouchPhase::ended && !mouseDown_) break;
      mouseDown_ = phase != TouchPhase::ended;
      input.touch(phase, p.x, p.y, 0);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives fingers as fractions of the letterboxed picture.
      const auto& m = runtime_.display();
      const Point p = toContent(event.tfinger.x * m.pixelWidth(), event.tfinger.y * m.pixelHeight());
      const int id = touchIdOf(static_cast<long long>(event.tfinger.fingerId));
      const auto phase = event.type == SDL_FINGERDOWN ? TouchPhase::began
                         : event.type == SDL_FINGERUP ? TouchPhase::ended
                                                      : TouchPhase::moved;
      input.touch(phase, p.x, p.y, id);
      if (phase == TouchPhase::ended) fingers_.erase(static_cast<long long>(event.tfinger.fingerId));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (handleWindowKey(event)) break;
      const SDL_Keycode key = event.key.keysym.sym;
      std::string name = key == SDLK_ESCAPE || key == SDLK_AC_BACK ? "back" : SDL_GetKeyName(key);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      const bool editing = name == "backspace" || name == "return";
      if (editing && event.type == SDL_KEYDOWN && onEditKey && onEditKey(name)) break;
      input.key({name, event.type == SDL_KEYDOWN ? "down" : "up"});
      break;
    }
    case SDL_TEXTINPUT:
      if (onTextInput) onTextInput(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) runtime_.dispatchSystemEvent("applicationSuspend");
      if (event.window.event == SDL_WINDOWEVENT_RESTORED) runtime_.dispatchSystemEvent("applicationResume");
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
          event.window.event == SDL_WINDOWEVENT_RESTORED)
        redraw_ = true;
      break;
    default:
      break;
  }
}

bool SdlWindow::isFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Keys that belong to the window rather than to the app: F11, and Escape while in full screen.
bool SdlWindow::handleWindowKey(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const bool leaving = key == SDLK_ESCAPE && isFullscreen();
  if (key != SDLK_F11 && !leaving) return false;
  if (event.type == SDL_KEYDOWN && !event.key.repeat)
    SDL_SetWindowFullscreen(window_, leaving || isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  return true;
}

// Frames are paced on a clock finer than a millisecond: on SDL's whole milliseconds frames would
// come 16 or 17 ms apart, and a word's highlight could wait longer than one frame for its voice.
void runOnWallClock(Runtime& runtime, SdlWindow& window, double runForMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto sinceStart = [start] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  const auto sleepMs = [](double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
  };
  const double frameMs = runtime.frameInterval();
  double nextFrame = runtime.now();
  double lastWall = 0, heldMs = 0;  // the wall's time while the app was suspended
  while (window.pumpEvents() && !runtime.exitRequested()) {
    const double wall = sinceStart();
    if (runForMs > 0 && wall >= runForMs) break;
    if (runtime.isSuspended()) {
      runtime.addSuspendedTime(wall - lastWall);
      heldMs += wall - lastWall;
      lastWall = wall;
      sleepMs(frameMs);
      continue;
    }
    lastWall = wall;
    if (wall < nextFrame) {
      sleepMs(nextFrame - wall);
      continue;
    }
    // Frames keep their cadence: a wake-up a little late does not make every later frame late.
    nextFrame = wall - nextFrame < frameMs ? nextFrame + frameMs : wall + frameMs;
    runtime.runFrame(wall - heldMs);
  }
}

OffscreenCanvas::OffscreenCanvas(const DisplayMetrics& metrics) {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, metrics.pixelWidth(), metrics.pixelHeight(), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (sdlRenderer_) renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, metrics);
}

OffscreenCanvas::~OffscreenCanvas() {
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace platform::sdl
