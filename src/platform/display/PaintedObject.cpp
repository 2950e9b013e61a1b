/*
 * Handles the fill effect of painted objects and builds rects and circles at a position. A filter
 * exposes its amplitude through the tween calls, and describe() reports only a fill or effect that
 * was set.
 */
#include "platform/display/PaintedObject.h"

namespace platform {

bool Filter::tweenGet(TweenProperty property, double& value) const {
  if (property != TweenProperty::amplitude) return false;
  value = amplitude;
  return true;
}

void Filter::tweenSet(TweenProperty property, double value) {
  if (property == TweenProperty::amplitude) amplitude = value;
}

std::shared_ptr<Filter> PaintedObject::setFillEffect(const std::string& effectName) {
  // A new filter replaces the old one, so a pointer kept from an earlier call no longer changes
  // this object.
  effect_ = std::make_shared<Filter>(effectName);
  return effect_;
}

void PaintedObject::describe(std::ostream& out) const {
  DisplayObject::describe(out);
  if (!(fill == Color{})) out << " fill=" << fill.r << "," << fill.g << "," << fill.b << "," << fill.a;
  if (effect_) out << " effect=" << effect_->name << "(" << effect_->amplitude << ")";
}

std::shared_ptr<Rect> newRect(double x, double y, double w, double h) {
  auto r = make<Rect>(w, h);
  r->x = x;
  r->y = y;
  return r;
}

std::shared_ptr<Circle> newCircle(double x, double y, double radius) {
  auto c = make<Circle>(radius);
  c->x = x;
  c->y = y;
  return c;
}

}  // namespace platform
