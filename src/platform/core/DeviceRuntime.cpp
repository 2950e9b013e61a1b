#include "platform/core/DeviceRuntime.h"

#include <cstdlib>
#include <filesystem>

#include "platform/display/DisplayMetrics.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/input/Input.h"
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
    addSuspendedTime(target - now());
    target = lastFrame_ = now();
  };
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

void DeviceRuntime::touch(TouchPhase phase, double x, double y, int id) {
  input().touch(phase, x, y, id);
}

void DeviceRuntime::tap(double x, double y, int id) {
  touch(TouchPhase::began, x, y, id);
  touch(TouchPhase::ended, x, y, id);
}

void DeviceRuntime::drag(const std::vector<Point>& path, int id) {
  if (path.empty()) return;
  touch(TouchPhase::began, path.front().x, path.front().y, id);
  for (size_t i = 1; i < path.size(); ++i) {
    advance(frameInterval());
    touch(TouchPhase::moved, path[i].x, path[i].y, id);
  }
  advance(frameInterval());
  touch(TouchPhase::ended, path.back().x, path.back().y, id);
}

bool DeviceRuntime::key(const std::string& keyName, const std::string& phase) {
  return input().key({keyName, phase});
}

namespace {
void collect(const std::shared_ptr<DisplayObject>& obj, const std::function<bool(const DisplayObject&)>& pred,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (pred(*obj)) out.push_back(obj);
  if (auto group = std::dynamic_pointer_cast<Group>(obj)) {
    for (const auto& c : group->children()) collect(c, pred, out);
  }
}
}  // namespace

std::vector<std::shared_ptr<DisplayObject>> DeviceRuntime::findAll(
    const std::function<bool(const DisplayObject&)>& pred) {
  std::vector<std::shared_ptr<DisplayObject>> out;
  collect(stage().shared_from_this(), pred, out);
  return out;
}

std::vector<std::shared_ptr<DisplayObject>> DeviceRuntime::findByImage(const std::string& file) {
  const auto dot = file.rfind('.');
  const std::string retina = dot == std::string::npos ? file : file.substr(0, dot) + "@2x" + file.substr(dot);
  auto endsWith = [](const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  };
  return findAll([&](const DisplayObject& d) {
    const auto* img = dynamic_cast<const Image*>(&d);
    return img && (endsWith(img->file().path, file) || endsWith(img->file().path, retina));
  });
}

std::vector<std::shared_ptr<DisplayObject>> DeviceRuntime::findByText(const std::string& text) {
  return findAll([&](const DisplayObject& d) {
    const auto* t = dynamic_cast<const Text*>(&d);
    return t && t->text() == text;
  });
}

bool DeviceRuntime::isShown(const DisplayObject& obj) {
  if (!obj.isOnStage()) return false;
  for (const DisplayObject* node = &obj; node; node = node->parent()) {
    if (!node->isVisible || node->alpha <= 0) return false;
  }
  return true;
}

}  // namespace platform
