#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform::sdl {

// What a page window tells the app, on the thread that pumps the engine.
struct WebPageHost {
  unsigned long parentWindow = 0;  // the app's X11 window, which the page's window stays above
  std::function<void(const std::string& keyName)> onKey;  // keys the page hands back: "back"
  std::function<void()> onLoaded;
};

// An undecorated desktop window showing one web page.
class WebPageWindow {
 public:
  virtual ~WebPageWindow() = default;
  virtual void load(const std::string& address) = 0;
  // Desktop pixels; the window shows on its first placing.
  virtual void place(int x, int y, int width, int height) = 0;
};

// A browser engine running inside the app's loop: pump() handles its pending events.
class WebEngine {
 public:
  virtual ~WebEngine() = default;
  virtual std::unique_ptr<WebPageWindow> open(WebPageHost host) = 0;
  virtual void pump() = 0;
};

// The entry point of the engine's module: an engine, or null with the reason in `error`.
using OpenWebEngine = WebEngine* (*)(std::string& error);
inline constexpr const char* kOpenWebEngineSymbol = "morglet_open_web_engine";

// The engine from its module, loaded once per process; null, with the reason, when there is no
// module, no display for it, or it fails to start.
std::unique_ptr<WebEngine> loadWebEngine(std::string& error);

}  // namespace platform::sdl
