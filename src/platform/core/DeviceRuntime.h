#pragma once
#include <functional>
#include <string>

#include "platform/core/Runtime.h"

namespace platform {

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

  // As the device delivers them; the program says "applicationExit" as it ends.
  void systemEvent(const std::string& type) { dispatchSystemEvent(type); }

  const std::string& dataFolder() const { return dataFolder_; }

 private:
  std::string dataFolder_;
  bool ownsDataFolder_ = false;
  double lastFrame_ = 0;
};

}  // namespace platform
