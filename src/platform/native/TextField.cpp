/*
 * Delivers input events to the field's listener and lets transitions move its position.
 */
#include "platform/native/TextField.h"

namespace platform {

void TextField::dispatch(const std::string& phase) {
  if (isRemoved() || !listener_) return;
  listener_({phase, this});
}

// For properties other than x and y, the value is left untouched and the result is false.
bool TextField::tweenGet(TweenProperty property, double& value) const {
  if (property == TweenProperty::x) value = x;
  if (property == TweenProperty::y) value = y;
  return property == TweenProperty::x || property == TweenProperty::y;
}

// Other properties are ignored.
void TextField::tweenSet(TweenProperty property, double value) {
  if (property == TweenProperty::x) x = value;
  if (property == TweenProperty::y) y = value;
}

}  // namespace platform
