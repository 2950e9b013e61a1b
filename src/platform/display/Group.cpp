/*
 * Keeps both directions of the display tree's links in step: a group shares ownership of its
 * children, while each child points back through a bare parent_ that insertion, detaching and
 * destruction set or clear. Bounds are computed from the children's transforms when asked for, so
 * nothing here needs refreshing after a child moves. The mask count is shared by all groups and
 * follows mask_ through setMask() and the destructor. Mask position and scale can also be tweened;
 * other tween properties go to the base class.
 */
#include "platform/display/Group.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

std::atomic<int> maskedCount{0};

}  // namespace

Group::~Group() {
  if (mask_) --maskedCount;
  // A child may outlive the group when someone else still holds it; its bare parent_ would then
  // point at freed memory.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(std::shared_ptr<DisplayObject> child) {
  insert(numChildren(), std::move(child));
}

void Group::insert(int index, std::shared_ptr<DisplayObject> child) {
  if (!child || child.get() == this) return;
  for (const Group* p = this; p; p = p->parent_) {
    if (p == child.get()) return;  // an object cannot hold its own ancestor
  }
  // Detaching comes before the clamp, so an index within the same group counts places after the
  // removal. With children A, B, C, insert(3, A) leaves B, C, clamps 3 to 2 and gives B, C, A. The
  // by-value `child` keeps the object alive while its old parent lets go.
  if (child->parent_) child->parent_->detach(child.get());
  index = std::clamp(index, 0, numChildren());
  child->parent_ = this;
  children_.insert(children_.begin() + index, std::move(child));
}

std::shared_ptr<DisplayObject> Group::child(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Group::indexOf(const DisplayObject* c) const {
  for (int i = 0; i < numChildren(); ++i) {
    if (children_[static_cast<size_t>(i)].get() == c) return i;
  }
  return -1;
}

void Group::detach(DisplayObject* c) {
  const int i = indexOf(c);
  if (i < 0) return;
  // Keep the child alive until its parent link is cleared.
  auto held = children_[static_cast<size_t>(i)];
  children_.erase(children_.begin() + i);
  held->parent_ = nullptr;
}

Bounds Group::localBounds() const {
  Bounds out;
  // A child with empty bounds maps to an empty box, which add() skips, so it does not stretch the
  // result to its position.
  for (const auto& c : children_) out.add(c->localTransform().map(c->localBounds()));
  return out;
}

void Group::setMask(std::shared_ptr<Mask> m) {
  // Adds 1 for a first mask, takes 1 off for a removal and changes nothing for a replacement; it
  // must run before mask_ is overwritten.
  maskedCount += static_cast<int>(m != nullptr) - static_cast<int>(mask_ != nullptr);
  mask_ = std::move(m);
  // Placement starts afresh with each call, so callers set position and scale after setMask().
  maskX = maskY = 0;
  maskScaleX = maskScaleY = 1;
}

int Group::maskedGroups() {
  return maskedCount.load(std::memory_order_relaxed);
}

Bounds Group::maskBounds() const {
  if (!mask_) return {};
  // The mask is centred on maskX, maskY. The absolute value keeps the minimum below the maximum
  // for a mirrored mask: width 100 at scale -0.5 and maskX 10 spans -15 to 35.
  const double hw = mask_->width * std::abs(maskScaleX) / 2, hh = mask_->height * std::abs(maskScaleY) / 2;
  return Bounds::of(maskX - hw, maskY - hh, maskX + hw, maskY + hh);
}

void Group::clean() {
  removeSelf();
  endLifetime();
}

bool Group::tweenGet(TweenProperty property, double& value) const {
  switch (property) {
    case TweenProperty::maskX:
      value = maskX;
      return true;
    case TweenProperty::maskY:
      value = maskY;
      return true;
    case TweenProperty::maskScaleX:
      value = maskScaleX;
      return true;
    case TweenProperty::maskScaleY:
      value = maskScaleY;
      return true;
    default:
      return DisplayObject::tweenGet(property, value);
  }
}

void Group::tweenSet(TweenProperty property, double value) {
  switch (property) {
    case TweenProperty::maskX:
      maskX = value;
      break;
    case TweenProperty::maskY:
      maskY = value;
      break;
    case TweenProperty::maskScaleX:
      maskScaleX = value;
      break;
    case TweenProperty::maskScaleY:
      maskScaleY = value;
      break;
    default:
      DisplayObject::tweenSet(property, value);
  }
}

void Group::describe(std::ostream& out) const {
  DisplayObject::describe(out);
  out << " children=" << numChildren();
  if (mask_) out << " mask=" << mask_->path;
}

std::shared_ptr<Group> newGroup() {
  return make<Group>();
}
std::shared_ptr<Container> newContainer(double w, double h) {
  return make<Container>(w, h);
}

}  // namespace platform
