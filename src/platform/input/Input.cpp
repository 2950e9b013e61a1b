/*
 * Routes touches to display objects and keys to listeners. touch keeps one record per touch id,
 * with the start point and the focus holder, and drops it once the ended or cancelled event has
 * been delivered. deliver gives the event to a holder that is on stage, and otherwise offers it
 * down the hit list until a dispatchTouch returns true. Keys go through a separate list in the
 * order the listeners were added.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/display/Group.h"

namespace platform {

std::string_view phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::began:
      return "began";
    case TouchPhase::moved:
      return "moved";
    case TouchPhase::ended:
      return "ended";
    case TouchPhase::cancelled:
      return "cancelled";
  }
  return "";
}

namespace {

// isHitTestable lets an invisible or fully transparent object take touches. When this is false for
// a group, collectHits skips its children as well.
bool takesTouches(const DisplayObject& obj) {
  return obj.isHitTestable || (obj.isVisible && obj.alpha > 0);
}

bool insideOwnShape(const DisplayObject& obj, Point content) {
  return obj.localBounds().contains(obj.contentToLocal(content.x, content.y));
}

// Only a Container cuts its children off at its own bounds; another Group lets them be hit
// outside. A mask limits both.
bool insideClip(const Group& group, Point content) {
  if (dynamic_cast<const Container*>(&group) && !insideOwnShape(group, content)) return false;
  if (group.mask()) return group.maskBounds().contains(group.contentToLocal(content.x, content.y));
  return true;
}

// Appends the listening objects hit at `p`, front to back: later children first, and a group after
// its hit descendants. Returns whether anything inside `obj` was hit at all.
bool collectHits(const std::shared_ptr<DisplayObject>& obj, Point p,
                 std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (!takesTouches(*obj)) return false;
  bool hit = false;
  if (auto group = std::dynamic_pointer_cast<Group>(obj)) {
    if (!insideClip(*group, p)) return false;
    const auto children = group->children();
    // The recursive call stands before `|| hit` so that it runs for each child. The other way
    // round, the first hit would hide the listening siblings behind it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) hit = collectHits(*it, p, out) || hit;
  } else {
    hit = insideOwnShape(*obj, p);
  }
  // A group has no hit area of its own: it is listed only when something inside it was hit.
  if (hit && obj->hasTouchListener()) out.push_back(obj);
  return hit;
}

}  // namespace

void Input::setFocus(const std::shared_ptr<DisplayObject>& holder, int touchId) {
  if (!holder) {
    touches_[touchId].focus.reset();
    return;
  }
  // Held weakly, so focus does not keep a removed object alive.
  touches_[touchId].focus = holder;
}

void Input::releaseFocus(const DisplayObject* holder, int touchId) {
  auto it = touches_.find(touchId);
  if (it == touches_.end()) return;
  if (it->second.focus.lock().get() == holder) it->second.focus.reset();
}

std::shared_ptr<DisplayObject> Input::focusOf(int touchId) const {
  auto it = touches_.find(touchId);
  return it == touches_.end() ? nullptr : it->second.focus.lock();
}

std::vector<std::shared_ptr<DisplayObject>> Input::hitTest(double x, double y) const {
  std::vector<std::shared_ptr<DisplayObject>> out;
  collectHits(runtime_.stage().shared_from_this(), {x, y}, out);
  return out;
}

void Input::touch(TouchPhase phase, double x, double y, int id) {
  // A new touch replaces whatever an earlier one left under the same id, its focus included.
  if (phase == TouchPhase::began) touches_[id] = {x, y, {}};
  auto& state = touches_[id];
  TouchEvent event{phase, x, y, state.xStart, state.yStart, id, runtime_.now(), nullptr};
  runtime_.runGuarded([&] { deliver(event); }, "touch");
  // Erased after delivery, so the focus holder still gets the last event of its touch.
  if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) touches_.erase(id);
}

void Input::deliver(TouchEvent& event) {
  auto& state = touches_[event.id];
  // The locked pointer keeps the holder alive while its own handler runs, even if that handler
  // drops the last other reference.
  if (auto holder = state.focus.lock()) {
    if (holder->isOnStage()) {
      event.target = holder;
      holder->dispatchTouch(event);
      return;
    }
    state.focus.reset();
  }
  // The list is complete and owns its objects before the first handler runs, so handlers may
  // change the display tree.
  for (const auto& obj : hitTest(event.x, event.y)) {
    event.target = obj;
    if (obj->dispatchTouch(event)) return;
  }
}

int Input::addKeyListener(std::function<bool(const KeyEvent&)> fn) {
  keyListeners_.push_back({nextKeyListenerId_, std::move(fn)});
  return nextKeyListenerId_++;
}

void Input::removeKeyListener(int id) {
  std::erase_if(keyListeners_, [id](const KeyListener& l) { return l.id == id; });
}

bool Input::key(const KeyEvent& event) {
  bool taken = false;
  // Listeners may add or remove listeners while they run, so the loop walks a copy. One removed
  // during the pass can still be called in it.
  const auto listeners = keyListeners_;
  for (const auto& l : listeners) {
    runtime_.runGuarded([&] { taken = l.fn(event) || taken; }, "key");
    if (taken) break;
  }
  return taken;
}

}  // namespace platform
