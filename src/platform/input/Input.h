#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/TouchEvent.h"

namespace platform {

class Runtime;
class DisplayObject;

struct KeyEvent {
  std::string keyName;  // "back", "escape", letters...
  std::string phase;    // "down" or "up"
};

// Turns raw touches into touch events on display objects, and raw keys into key events.
class Input {
 public:
  explicit Input(Runtime& runtime) : runtime_(runtime) {}

  // Every later event of that touch goes to the holder alone, until the holder releases it, is
  // removed from the display, or the touch ends.
  void setFocus(const std::shared_ptr<DisplayObject>& holder, int touchId);
  // Releases only what `holder` holds, so a newer touch that reused the id keeps its focus.
  void releaseFocus(const DisplayObject* holder, int touchId);
  std::shared_ptr<DisplayObject> focusOf(int touchId) const;

  // A touch from the device at content coordinates.
  void touch(TouchPhase phase, double x, double y, int id);

  int addKeyListener(std::function<bool(const KeyEvent&)> fn);
  void removeKeyListener(int id);
  // True when a listener took the key, which suppresses the default handling.
  bool key(const KeyEvent& event);

  // The objects with touch listeners under a content point, front to back.
  std::vector<std::shared_ptr<DisplayObject>> hitTest(double x, double y) const;

 private:
  struct TouchState {
    double xStart = 0, yStart = 0;
    std::weak_ptr<DisplayObject> focus;
  };
  void deliver(TouchEvent& event);
  Runtime& runtime_;
  std::map<int, TouchState> touches_;
  struct KeyListener {
    int id;
    std::function<bool(const KeyEvent&)> fn;
  };
  std::vector<KeyListener> keyListeners_;
  int nextKeyListenerId_ = 1;
};

}  // namespace platform
