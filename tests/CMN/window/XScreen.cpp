/*
 * Acts as an X client that reads screen pixels and fakes mouse and keyboard input through the
 * XTest extension. Pixel and pointer coordinates are those of the root window, and the object owns
 * its connection until destruction. XSync makes the server process the requests before a call
 * returns, but the app still has to run its own event loop to see the results.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace cmn::testing {
namespace {
Display* x(void* display) {
  return static_cast<Display*>(display);
}
}  // namespace

std::unique_ptr<XScreen> XScreen::open() {
  Display* display = XOpenDisplay(nullptr);
  return display ? std::unique_ptr<XScreen>(new XScreen(display)) : nullptr;
}

XScreen::~XScreen() {
  XCloseDisplay(x(display_));
}

Rgb XScreen::pixelAt(int px, int py) {
  XSync(x(display_), False);
  XImage* image = XGetImage(x(display_), DefaultRootWindow(x(display_)), px, py, 1, 1, AllPlanes, ZPixmap);
  if (!image) return {};
  // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0x2ec45a gives 46,
  // 196, 90.
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
          static_cast<int>(pixel & 0xff)};
}

void XScreen::movePointerTo(int px, int py) {
  // With -1 as the screen number the pointer stays on the screen it is on.
  XTestFakeMotionEvent(x(display_), -1, px, py, CurrentTime);
  XSync(x(display_), False);
}

void XScreen::moveWindow(unsigned long window, int px, int py) {
  XMoveWindow(x(display_), static_cast<Window>(window), px, py);
  XSync(x(display_), False);
}

void XScreen::pressButton(bool down) {
  // Button 1 stays down until a second call passes false, which lets a caller hold or drag.
  XTestFakeButtonEvent(x(display_), 1, down ? True : False, CurrentTime);
  XSync(x(display_), False);
}

void XScreen::pressEscape() {
  const KeyCode escape = XKeysymToKeycode(x(display_), XK_Escape);
  XTestFakeKeyEvent(x(display_), escape, True, CurrentTime);
  XTestFakeKeyEvent(x(display_), escape, False, CurrentTime);
  XSync(x(display_), False);
}

}  // namespace cmn::testing
