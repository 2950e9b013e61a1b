/*
 * Implements what the nodes of the display tree share: their place under a parent, transform and
 * opacity combined along the chain of parents, touch listeners, and access to properties for
 * tweens. The parent link is a plain pointer that is null for a root or a detached object, so the
 * walks upward end there.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>

#include "platform/display/Group.h"

namespace platform {

DisplayObject::~DisplayObject() = default;

// Taken from localBounds(), so a subclass gets its size from the shape it defines unless it
// overrides this.
double DisplayObject::width() const {
  return localBounds().width();
}
double DisplayObject::height() const {
  return localBounds().height();
}

bool DisplayObject::isOnStage() const {
  const DisplayObject* node = this;
  while (node->parent_) node = node->parent_;
  // The topmost node decides: a detached subtree ends at something other than a Stage.
  return dynamic_cast<const Stage*>(node) != nullptr;
}

void DisplayObject::removeSelf() {
  // The parent may hold the last reference, so nothing of this object is used after the call.
  if (parent_) parent_->detach(this);
}

// Inserts the object again into its own parent. shared_from_this() needs an object owned by a
// shared pointer, as make() gives.
void DisplayObject::toFront() {
  if (!parent_) return;
  Group* p = parent_;
  p->insert(shared_from_this());
}

void DisplayObject::toBack() {
  if (!parent_) return;
  Group* p = parent_;
  p->insert(0, shared_from_this());
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  // Each parent multiplies from the left, so a point goes through the object's own transform first
  // and the root's last.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

// An alpha of 0.5 inside a group of 0.5 gives 0.25.
double DisplayObject::contentAlpha() const {
  double a = alpha;
  for (const Group* p = parent_; p; p = p->parent_) a *= p->alpha;
  return a;
}

// Ids count up from 1 and are not handed out again, so a stale id cannot remove a later listener.
int DisplayObject::addTouchListener(TouchListener listener) {
  touchListeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void DisplayObject::removeTouchListener(int id) {
  std::erase_if(touchListeners_, [id](const Listener& l) { return l.id == id; });
}

bool DisplayObject::dispatchTouch(TouchEvent& event) {
  // A listener may remove listeners or the object itself, so walk a copy.
  const auto listeners = touchListeners_;
  // A listener may drop the last other reference to this object while the loop still runs.
  const auto keepAlive = shared_from_this();
  for (const auto& l : listeners) {
    if (l.fn && l.fn(event)) return true;
  }
  return false;
}

// Writes value only when it returns true; false means the object has no such property.
bool DisplayObject::tweenGet(TweenProperty property, double& value) const {
  switch (property) {
    case TweenProperty::x:
      value = x;
      return true;
    case TweenProperty::y:
      value = y;
      return true;
    case TweenProperty::xScale:
      value = xScale;
      return true;
    case TweenProperty::yScale:
      value = yScale;
      return true;
    case TweenProperty::rotation:
      value = rotation;
      return true;
    case TweenProperty::alpha:
      value = alpha;
      return true;
    default:
      return false;
  }
}

void DisplayObject::tweenSet(TweenProperty property, double value) {
  switch (property) {
    case TweenProperty::x:
      x = value;
      break;
    case TweenProperty::y:
      y = value;
      break;
    case TweenProperty::xScale:
      xScale = value;
      break;
    case TweenProperty::yScale:
      yScale = value;
      break;
    case TweenProperty::rotation:
      rotation = value;
      break;
    case TweenProperty::alpha:
      // A curve that overshoots to 1.1 is held at 1; the other properties take such values as they
      // are.
      alpha = std::clamp(value, 0.0, 1.0);
      break;
    default:
      break;
  }
}

// Leaves out rotation, scale, alpha and visibility at their defaults, so that what was changed
// stands out.
void DisplayObject::describe(std::ostream& out) const {
  out << typeName();
  if (!name.empty()) out << " \"" << name << '"';
  out << " x=" << x << " y=" << y;
  if (rotation != 0) out << " rotation=" << rotation;
  if (xScale != 1 || yScale != 1) out << " scale=" << xScale << "," << yScale;
  if (alpha != 1) out << " alpha=" << alpha;
  if (!isVisible) out << " hidden";
  out << " size=" << width() << "x" << height();
}

}  // namespace platform
