#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/display/Geometry.h"
#include "platform/input/TouchEvent.h"

namespace platform {

class DisplayObject;

// The runtime of one run of the app on this device. Its documents, caches and temporary folders
// live in a fresh folder that goes away with it, unless a data folder is given. Time moves as its
// driver says: a window's loop runs frames on the wall clock; `advance` runs them on a virtual
// clock, so every run of a test or of the headless app is exactly repeatable.
class DeviceRuntime : public Runtime {
 public:
  explicit DeviceRuntime(std::string dataFolder = "");
  ~DeviceRuntime() override;

  // Steps frame by frame (frameInterval apart) until `ms` have passed; a rest shorter than a
  // frame becomes one last, shorter frame, so everything due by then has happened.
  void advance(double ms);
  // Advances a frame at a time until cond holds or limitMs pass; says whether cond held.
  bool runUntil(const std::function<bool()>& cond, double limitMs);

  void setScreenSize(int pixelWidth, int pixelHeight);

  // Input as a device would deliver it, handled at once at the current time.
  void touch(TouchPhase phase, double x, double y, int id = 0);
  void tap(double x, double y, int id = 0);
  // A finger down at the first point, moved through the others a frame apart, lifted at the last.
  void drag(const std::vector<Point>& path, int id = 0);
  bool key(const std::string& keyName, const std::string& phase = "down");
  void systemEvent(const std::string& type) { dispatchSystemEvent(type); }

  // Every object on the stage for which pred holds, in drawing order.
  std::vector<std::shared_ptr<DisplayObject>> findAll(const std::function<bool(const DisplayObject&)>& pred);
  template <class T>
  std::vector<std::shared_ptr<T>> findByType() {
    std::vector<std::shared_ptr<T>> out;
    for (auto& o : findAll([](const DisplayObject& d) { return dynamic_cast<const T*>(&d) != nullptr; })) {
      out.push_back(std::dynamic_pointer_cast<T>(o));
    }
    return out;
  }
  // Pictures whose file name ends with `file` (so "Btn_Home.png" finds ".../images/Btn_Home.png",
  // and its "@2x" variant too); texts showing exactly `text`.
  std::vector<std::shared_ptr<DisplayObject>> findByImage(const std::string& file);
  std::vector<std::shared_ptr<DisplayObject>> findByText(const std::string& text);
  // Visible: shown on screen, with every ancestor visible and not transparent.
  static bool isShown(const DisplayObject& obj);

  const std::string& dataFolder() const { return dataFolder_; }

 private:
  std::string dataFolder_;
  bool ownsDataFolder_ = false;
  double lastFrame_ = 0;
};

}  // namespace platform
