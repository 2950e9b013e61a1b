#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DeviceRuntime.h"
#include "platform/display/Geometry.h"
#include "platform/input/TouchEvent.h"

namespace platform {
class DisplayObject;
}

namespace support {

// The app's runtime with a test's fingers and eyes: input delivered as a device would deliver it,
// and the display tree searched for what a child would see and touch.
class TestRuntime : public platform::DeviceRuntime {
 public:
  using DeviceRuntime::DeviceRuntime;

  // Handled at once at the current time.
  void touch(platform::TouchPhase phase, double x, double y, int id = 0);
  void tap(double x, double y, int id = 0);
  // A finger down at the first point, moved through the others a frame apart, lifted at the last.
  void drag(const std::vector<platform::Point>& path, int id = 0);
  bool key(const std::string& keyName, const std::string& phase = "down");

  // Every object on the stage for which pred holds, in drawing order.
  std::vector<std::shared_ptr<platform::DisplayObject>> findAll(
      const std::function<bool(const platform::DisplayObject&)>& pred);
  template <class T>
  std::vector<std::shared_ptr<T>> findByType() {
    std::vector<std::shared_ptr<T>> out;
    for (auto& o :
         findAll([](const platform::DisplayObject& d) { return dynamic_cast<const T*>(&d) != nullptr; }))
      out.push_back(std::dynamic_pointer_cast<T>(o));
    return out;
  }
  // The first object of type T named `name`, or null.
  template <class T>
  std::shared_ptr<T> findByName(const std::string& name) {
    for (auto& o : findByType<T>()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  // Texts showing exactly `text`.
  std::vector<std::shared_ptr<platform::DisplayObject>> findByText(const std::string& text);
  // Pictures of `file`, named by its last parts (so "btn.png" and "images/btn.png" find
  // ".../images/btn.png"), at either scale (its "@2x" variant too).
  std::vector<std::shared_ptr<platform::DisplayObject>> findByImage(const std::string& file);
};

// Shown on screen, with every ancestor visible and not transparent.
bool isShown(const platform::DisplayObject& obj);

}  // namespace support
