#pragma once
#include <memory>

namespace cmn::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The X screen as a person sees it, read back from the root window, and a fake keyboard and
// pointer on it. Kept apart from the tests: Xlib's macros clash with GoogleTest's names.
class XScreen {
 public:
  // Null without an X display.
  static std::unique_ptr<XScreen> open();
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  Rgb pixelAt(int x, int y);
  void movePointerTo(int x, int y);
  // As a window manager moves a window.
  void moveWindow(unsigned long window, int x, int y);
  // The left mouse button.
  void pressButton(bool down);
  void pressEscape();

 private:
  explicit XScreen(void* display) : display_(display) {}
  void* display_;
};

}  // namespace cmn::testing
