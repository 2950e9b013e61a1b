/*
 * Turns a test's calls into touch and key events on the runtime's input, and answers questions
 * about the stage by walking its tree. tap and drag are both built from touch, and of the two only
 * drag advances the clock between its events. The searches by text and by picture hand findAll a
 * predicate, which collect applies from the stage down. Hidden objects are found too, so a test
 * that cares about visibility passes the result on to isShown.
 */
#include "support/TestRuntime.h"

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/input/Input.h"

namespace support {

using platform::DisplayObject;
using platform::TouchPhase;

void TestRuntime::touch(TouchPhase phase, double x, double y, int id) {
  input().touch(phase, x, y, id);
}

void TestRuntime::tap(double x, double y, int id) {
  touch(TouchPhase::began, x, y, id);
  touch(TouchPhase::ended, x, y, id);
}

// An empty path touches nothing. A path of one point is a press held for one frame: began, one
// frame, then ended at the same point.
void TestRuntime::drag(const std::vector<platform::Point>& path, int id) {
  if (path.empty()) return;
  touch(TouchPhase::began, path.front().x, path.front().y, id);
  for (size_t i = 1; i < path.size(); ++i) {
    advance(frameInterval());
    touch(TouchPhase::moved, path[i].x, path[i].y, id);
  }
  advance(frameInterval());
  touch(TouchPhase::ended, path.back().x, path.back().y, id);
}

bool TestRuntime::key(const std::string& keyName, const std::string& phase) {
  return input().key({keyName, phase});
}

namespace {
// A group is tested before its children, and the children in their stored order. The results share
// ownership, so they outlive removal from the stage.
void collect(const std::shared_ptr<DisplayObject>& obj, const std::function<bool(const DisplayObject&)>& pred,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (pred(*obj)) out.push_back(obj);
  if (auto group = std::dynamic_pointer_cast<platform::Group>(obj)) {
    for (const auto& c : group->children()) collect(c, pred, out);
  }
}
}  // namespace

std::vector<std::shared_ptr<DisplayObject>> TestRuntime::findAll(
    const std::function<bool(const DisplayObject&)>& pred) {
  std::vector<std::shared_ptr<DisplayObject>> out;
  collect(stage().shared_from_this(), pred, out);
  return out;
}

std::vector<std::shared_ptr<DisplayObject>> TestRuntime::findByText(const std::string& text) {
  return findAll([&](const DisplayObject& d) {
    const auto* t = dynamic_cast<const platform::Text*>(&d);
    return t && t->text() == text;
  });
}

std::vector<std::shared_ptr<DisplayObject>> TestRuntime::findByImage(const std::string& file) {
  const auto dot = file.rfind('.');
  const std::string retina = dot == std::string::npos ? file : file.substr(0, dot) + "@2x" + file.substr(dot);
  const auto named = [](const std::string& path, const std::string& tail) {
    return path == tail || path.ends_with("/" + tail);
  };
  return findAll([&](const DisplayObject& d) {
    const auto* img = dynamic_cast<const platform::Image*>(&d);
    return img && (named(img->file().path, file) || named(img->file().path, retina));
  });
}

// The walk starts at the object itself, and one hidden or fully transparent ancestor is enough to
// hide it.
bool isShown(const DisplayObject& obj) {
  if (!obj.isOnStage()) return false;
  for (const DisplayObject* node = &obj; node; node = node->parent()) {
    if (!node->isVisible || node->alpha <= 0) return false;
  }
  return true;
}

}  // namespace support
