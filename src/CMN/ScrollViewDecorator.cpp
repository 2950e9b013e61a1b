/*
 * Scrolling moves content_ inside a fixed window: scrollY() is the content's negated y, and the
 * code that sets y clamps the scroll to 0..maxScroll(). Touches arrive through onTouch(), or
 * through takeFocus() from something in the list; takeFocus() also fixes the reference point that
 * dragTo() measures from. decorate() has to run before content is inserted or scrolled, as it
 * makes the objects these methods use.
 */
#include "CMN/ScrollViewDecorator.h"

#include <algorithm>

#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace CMN {

void ScrollViewDecorator::decorate(ScrollViewOptions options) {
  options_ = options;
  window_ = platform::newContainer(options_.width, options_.height);
  window_->anchorX = 0;
  window_->anchorY = 0;
  insert(window_);
  hitArea_ = platform::newRect(0, 0, options_.width, options_.height);
  hitArea_->anchorX = 0;
  hitArea_->anchorY = 0;
  hitArea_->isVisible = false;
  hitArea_->isHitTestable = true;
  window_->insert(hitArea_);
  content_ = platform::newGroup();
  window_->insert(content_);
  hitArea_->addTouchListener(platform::guard(this, [this](platform::TouchEvent& e) { return onTouch(e); }));
}

void ScrollViewDecorator::insertContent(std::shared_ptr<platform::DisplayObject> object) {
  content_->insert(std::move(object));
}

double ScrollViewDecorator::maxScroll() const {
  // Never negative, so the clamps have a valid range: content of 800 in a window of 300 gives 500,
  // content of 200 gives 0.
  return std::max(0.0, options_.scrollHeight - options_.height);
}

double ScrollViewDecorator::scrollY() const {
  return -content_->y;
}

void ScrollViewDecorator::setScrollHeight(double height) {
  options_.scrollHeight = height;
  // A shorter list can leave the old position beyond the new end, so it is clamped again.
  content_->y = -std::clamp(scrollY(), 0.0, maxScroll());
}

void ScrollViewDecorator::takeFocus(const platform::TouchEvent& event) {
  platform::transition::cancel(scroll_);
  // From where the touch began, so that the list catches up with what it moved before the handover.
  dragStartTouchY_ = event.yStart;
  dragStartScroll_ = scrollY();
  dragTo(event.y);
  // A touch handed over in its last phase has nothing left to follow, so it must not take the
  // focus.
  const bool lasts = event.phase == platform::TouchPhase::began || event.phase == platform::TouchPhase::moved;
  if (lasts) platform::Runtime::current().input().setFocus(hitArea_, event.id);
}

bool ScrollViewDecorator::onTouch(platform::TouchEvent& event) {
  switch (event.phase) {
    case platform::TouchPhase::began:
      takeFocus(event);
      break;
    case platform::TouchPhase::moved:
      dragTo(event.y);
      break;
    default:
      dragTo(event.y);
      platform::Runtime::current().input().releaseFocus(hitArea_.get(), event.id);
  }
  return true;
}

void ScrollViewDecorator::dragTo(double touchY) {
  // Dragging up scrolls down: from scroll 100, a touch that goes from 300 to 260 gives 100 - (260
  // - 300) = 140.
  content_->y = -std::clamp(dragStartScroll_ - (touchY - dragStartTouchY_), 0.0, maxScroll());
}

void ScrollViewDecorator::scrollToPosition(double y, double timeMs, std::function<void()> onComplete) {
  platform::transition::cancel(scroll_);
  const double target = -std::clamp(y, 0.0, maxScroll());
  if (timeMs <= 0) {
    content_->y = target;
    if (onComplete) onComplete();
    return;
  }
  scroll_ = platform::transition::to(
      content_, {.y = target,
                 .time = timeMs,
                 .transition = platform::easing::outQuad,
                 .onComplete = platform::guard(this, [onComplete = std::move(onComplete)] {
                   if (onComplete) onComplete();
                 })});
}

void ScrollViewDecorator::scrollToTop(double timeMs, std::function<void()> onComplete) {
  scrollToPosition(0, timeMs, std::move(onComplete));
}

void ScrollViewDecorator::scrollToBottom(double timeMs, std::function<void()> onComplete) {
  scrollToPosition(maxScroll(), timeMs, std::move(onComplete));
}

void ScrollViewDecorator::clean() {
  platform::transition::cancel(scroll_);
  platform::Group::clean();
}

}  // namespace CMN
