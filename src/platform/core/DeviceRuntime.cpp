/*
 * Drives the frame loop on a virtual clock and gives the run its own folders for documents, caches
 * and temporary files. Requested time is cut into frames by advance; runUntil builds on it, asking
 * for at most one frame at a time and testing its condition in between.
 */
#include "platform/core/DeviceRuntime.h"

#include <cstdlib>
#include <filesystem>

#include "platform/display/DisplayMetrics.h"
#include "platform/system/FileSystem.h"

namespace platform {

DeviceRuntime::DeviceRuntime(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {
  if (dataFolder_.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "morglet-XXXXXX").string();
    if (mkdtemp(pattern.data())) dataFolder_ = pattern;
    ownsDataFolder_ = true;
  }
  files().setRoot(Directory::documents, files::join(dataFolder_, "Documents"));
  files().setRoot(Directory::caches, files::join(dataFolder_, "Caches"));
  files().setRoot(Directory::temporary, files::join(dataFolder_, "tmp"));
}

DeviceRuntime::~DeviceRuntime() {
  if (ownsDataFolder_ && !dataFolder_.empty()) files::remove(dataFolder_);
}

// Time that passes while the app is suspended (also from a suspension inside one of these frames)
// moves only the Unix time: the app's clock carries on where it stopped.
void DeviceRuntime::advance(double ms) {
  double target = now() + std::max(0.0, ms);
  const auto hold = [&] {
    // The unspent part of the request goes to Unix time, and lastFrame_ returns to now() so the
    // next call counts from where the clock stopped.
    addSuspendedTime(target - now());
    target = lastFrame_ = now();
  };
  // From 0 at 60 frames a second, advance(40) runs frames at 16.67, 33.33 and, below, 40. The
  // tolerance keeps rounding in the summed steps from costing a full last frame.
  while (lastFrame_ + frameInterval() <= target + 1e-9) {
    if (isSuspended()) return hold();
    lastFrame_ += frameInterval();
    runFrame(lastFrame_);
  }
  if (isSuspended()) return hold();
  if (now() < target) {
    lastFrame_ = target;
    runFrame(target);
  }
}

bool DeviceRuntime::runUntil(const std::function<bool()>& cond, double limitMs) {
  const double end = now() + limitMs;
  while (!cond()) {
    if (now() >= end || exitRequested() || isSuspended()) return cond();
    advance(std::min(frameInterval(), end - now()));
  }
  return true;
}

void DeviceRuntime::setScreenSize(int pixelWidth, int pixelHeight) {
  display().setScreenSize(pixelWidth, pixelHeight);
}

}  // namespace platform
