#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Window;
union SDL_Event;
struct SDL_Surface;

namespace platform::sdl {

// A rectangle of the desktop, in its pixels.
struct DesktopRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const DesktopRect&) const = default;
};

struct WindowOptions {
  int width = 960;
  int height = 640;
  std::string title = "Morglet Dazer";
  // SDL's offscreen and dummy drivers show nothing to a person; only tests and screenshots want them.
  bool allowInvisibleDrivers = false;
  bool fullscreen = false;
  std::string iconPath;  // a PNG; none when empty or unreadable
  // The window is never made smaller than this, so the content stays large enough to touch.
  int minimumWidth = 480, minimumHeight = 320;
};

// A resizable window showing the runtime's stage, and the bridge from SDL's events to the
// runtime: the mouse is touch 0, fingers are touches 1 and up, Escape, the mouse's back button and
// the Android back key are "back", minimising and restoring suspend and resume the app, closing the
// window (or SIGTERM, which SDL turns into a close) ends it. F11 switches full screen on and off; in
// full screen, Escape leaves it instead of going back.
class SdlWindow {
 public:
  // nullptr, with the reason in `error`, when no display can be opened.
  static std::unique_ptr<SdlWindow> open(Runtime& runtime, const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Handles every pending event; false once the window was closed.
  bool pumpEvents();
  SdlRenderer& renderer() { return *renderer_; }

  // Where a content rectangle, given by its centre, lies on the desktop now.
  DesktopRect desktopRect(double centreX, double centreY, double width, double height) const;
  // The window's X11 id; 0 on other video drivers.
  unsigned long x11Window() const;
  // Raises the window and gives it the keyboard.
  void takeFocus();
  // True once after the window showed, was uncovered or resized: its picture must be drawn again
  // even when nothing in it changed.
  bool takeRedraw() { return std::exchange(redraw_, false); }
  // For tests that move and resize the window as the desktop would.
  SDL_Window* sdlWindow() const { return window_; }

  // Typed text, and the editing keys "backspace" and "return", go here first when set; a key the
  // sink takes is not delivered as a key event.
  std::function<void(const std::string&)> onTextInput;
  std::function<bool(const std::string&)> onEditKey;

 private:
  SdlWindow(Runtime& runtime, SDL_Window* window, SDL_Renderer* renderer);
  void handle(const SDL_Event& event);
  void fixScreenSize();
  Point toContent(double pixelX, double pixelY) const;
  int touchIdOf(long long fingerId);
  bool handleWindowKey(const SDL_Event& event);
  bool isFullscreen() const;

  Runtime& runtime_;
  SDL_Window* window_;
  SDL_Renderer* sdlRenderer_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::map<long long, int> fingers_;
  bool mouseDown_ = false;
  bool open_ = true;
  bool redraw_ = true;
};

// Runs frames on the wall clock at about 60 a second until the window closes, the app asks to
// end, or runForMs pass (when positive). The runtime's renderer draws them: make a FrameRenderer
// on the window's renderer first, or nothing is shown.
void runOnWallClock(Runtime& runtime, SdlWindow& window, double runForMs);

// A software renderer drawing into memory at the display's pixel size, for screenshots of runs
// without a screen.
class OffscreenCanvas {
 public:
  explicit OffscreenCanvas(const DisplayMetrics& metrics);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;
  bool ok() const { return renderer_ != nullptr; }
  SdlRenderer& renderer() { return *renderer_; }

  // Where a content rectangle, given by its centre, lies on the desktop now.
  DesktopRect desktopRect(double centreX, double centreY, double width, double height) const;
  // The window's X11 id; 0 on other video drivers.
  unsigned long x11Window() const;
  // Raises the window and gives it the keyboard.
  void takeFocus();

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace platform::sdl
