/*
 * Keeps a row of equally wide objects as a ring over a vector whose order stays fixed: scrolling
 * changes only their x and the indexes of the two ends. Drags, arrows, timed moves and jumps all
 * go through scrollBy(), which moves objects round, shifts the row and then finds which objects
 * stand at the screen edges. Those edge indexes in turn tell a touch where to search and an arrow
 * when to stop. decorate() has to come first, since it sets the object width and creates the touch
 * area.
 */
#include "CMN/CarouselViewDecorator.h"

#include <cmath>

#include "CMN/KPUtil/Log.h"
#include "CMN/ScreenEdges.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace CMN {
namespace {

constexpr double kTapThreshold = 15;
constexpr double kScrollStepMs = 100;
constexpr int kArrowSteps = 10;
constexpr const char* kArrowImage = "CMN/cmn_images/CMN_Arrow_Faded.png";
constexpr double kArrowWidth = 55, kArrowHeight = 64;

}  // namespace

void CarouselViewDecorator::decorate(std::vector<CarouselObject> objects, double objectWidth, double height,
                                     double width, CarouselOptions options) {
  // With a width of 0 or less the loop in wrap() would not end, because each pass takes one width
  // off the accumulator. An emptied row makes scrollBy() return before it gets there.
  if (objectWidth <= 0) {
    KPUtil::logError("CarouselViewDecorator.decorate() the objects need a width above 0");
    objects.clear();
  }
  objects_ = std::move(objects);
  w_ = objectWidth;
  width_ = width;
  options_ = std::move(options);
  for (const auto& o : objects_) insert(o.object);
  place();
  // One rectangle listens for the whole row; onTouch() works out from the coordinate which object
  // is meant.
  touchArea_ = platform::make<platform::Rect>(width, height);
  touchArea_->setFillColor(0, 0, 0, 0.01);
  touchArea_->x = width / 2;
  touchArea_->addTouchListener(platform::guard(this, [this](platform::TouchEvent& e) { return onTouch(e); }));
  insert(touchArea_);
  if (options_.showArrows) {
    leftArrow_ = makeArrow(true);
    rightArrow_ = makeArrow(false);
  }
}

// Sets up the rule that wrap() then keeps: the leftmost object's x is minus four widths plus the
// accumulator. An empty row leaves rightmost_ at -1, which is never used as an index, since
// scrollBy() returns early and objectUnder() takes no step.
void CarouselViewDecorator::place() {
  const int n = static_cast<int>(objects_.size());
  // The fifth object stands at x 0, so four wait off the left edge.
  for (int i = 0; i < n; ++i) {
    objects_[i].object->x = (i - 4) * w_;
    objects_[i].object->y = 0;
  }
  leftmost_ = 0;
  rightmost_ = n - 1;
  accumulator_ = 0;
  findEdges();
}

void CarouselViewDecorator::scrollBy(double delta) {
  if (objects_.empty()) return;
  // wrap() works on the positions from before the move. Objects it moves round then get the same
  // delta as the others, so neighbours stay exactly one width apart.
  wrap(delta);
  for (auto& o : objects_) o.object->x += delta;
  findEdges();
}

// Moves the object leaving one end round to the other for every whole object width scrolled.
void CarouselViewDecorator::wrap(double delta) {
  const int n = static_cast<int>(objects_.size());
  // The accumulator holds the part of a width not yet paid for by moving an object. With a width
  // of 100, 30 left over and a delta of 180 it reaches 210: two objects go from the right end to
  // the left and 10 remains.
  accumulator_ += delta;
  while (std::abs(accumulator_) >= w_) {
    if (accumulator_ < 0) {
      objects_[leftmost_].object->x = objects_[rightmost_].object->x + w_;
      rightmost_ = leftmost_;
      leftmost_ = (leftmost_ + 1) % n;
      accumulator_ += w_;
    } else {
      objects_[rightmost_].object->x = objects_[leftmost_].object->x - w_;
      leftmost_ = rightmost_;
      rightmost_ = (rightmost_ + n - 1) % n;
      accumulator_ -= w_;
    }
  }
}

void CarouselViewDecorator::findEdges() {
  // Each window is one width wide and open at its lower end, so of two neighbours only one can
  // match. With a width of 100, an object at 50 counts as the left edge and one at -50 does not.
  leftIndex_ = firstObjectWithin(-w_ / 2, w_ / 2);
  const double screenWidth = screenEdges().width;
  rightIndex_ = firstObjectWithin(screenWidth - w_ / 2, screenWidth + w_ / 2);
}

std::optional<int> CarouselViewDecorator::firstObjectWithin(double lo, double hi) const {
  for (int i = 0; i < static_cast<int>(objects_.size()); ++i) {
    const double x = objects_[i].object->x;
    if (x > lo && x <= hi) return i;
  }
  return std::nullopt;
}

// Walks the ring from the left edge to the right edge; with an edge missing (a row shorter than
// the screen), the whole ring from its leftmost object.
std::optional<int> CarouselViewDecorator::objectUnder(double coordinate) const {
  const int n = static_cast<int>(objects_.size());
  const bool edges = leftIndex_ && rightIndex_;
  int i = edges ? *leftIndex_ : leftmost_;
  const int last = edges ? *rightIndex_ : rightmost_;
  std::optional<int> found;
  for (int steps = 0; steps < n; ++steps, i = (i + 1) % n) {
    const double x = objects_[i].object->x;
    // Both bounds count, so a coordinate on the border of two neighbours matches both; the right
    // one wins because the walk goes on.
    if (coordinate >= x - w_ / 2 && coordinate <= x + w_ / 2) found = i;
    if (i == last) break;
  }
  return found;
}

bool CarouselViewDecorator::onTouch(platform::TouchEvent& event) {
  auto& input = platform::Runtime::current().input();
  const platform::Point local = contentToLocal(event.x, event.y);
  const double coordinate = options_.vertical ? local.y : local.x;
  switch (event.phase) {
    case platform::TouchPhase::began: {
      input.setFocus(touchArea_, event.id);
      lastCoordinate_ = coordinate;
      const double findAt = options_.vertical ? coordinate - screenEdges().originX : coordinate;
      const auto under = objectUnder(findAt);
      pendingTap_.reset();
      // An object without a handler leaves pendingTap_ empty, so the touch can only scroll. This
      // is also why sendTap() can call the handler unchecked.
      if (under && objects_[*under].tapHandler) {
        pendingTap_ = under;
        sendTap(platform::TouchPhase::began, event);
      }
      break;
    }
    case platform::TouchPhase::moved:
      scrollBy(coordinate - lastCoordinate_);
      lastCoordinate_ = coordinate;
      // The distance runs from where the touch began, over both axes: 9 across and 12 down make
      // 15, which is still a tap. The row already scrolls before the limit is passed.
      if (pendingTap_ && std::hypot(event.x - event.xStart, event.y - event.yStart) > kTapThreshold) {
        sendTap(platform::TouchPhase::cancelled, event);
      }
      break;
    case platform::TouchPhase::ended:
    case platform::TouchPhase::cancelled:
      if (pendingTap_ && std::hypot(event.x - event.xStart, event.y - event.yStart) <= kTapThreshold) {
        sendTap(platform::TouchPhase::ended, event);
      }
      input.releaseFocus(touchArea_.get(), event.id);
      break;
  }
  return true;
}

void CarouselViewDecorator::sendTap(platform::TouchPhase phase, const platform::TouchEvent& event) {
  // The copy keeps the object and its handler alive even if the handler replaces the row. For the
  // closing phases pendingTap_ is emptied before the call, so one touch sends at most one of them.
  const CarouselObject target = objects_[*pendingTap_];
  if (phase != platform::TouchPhase::began) pendingTap_.reset();
  platform::TouchEvent tap = event;
  tap.phase = phase;
  tap.target = target.object;
  target.tapHandler(*target.object, tap);
}

std::shared_ptr<ButtonDecorator> CarouselViewDecorator::makeArrow(bool left) {
  auto arrow = platform::make<ButtonDecorator>();
  arrow->decorate(kArrowImage, kArrowWidth, kArrowHeight, {.imgRotation = left ? 180.0 : 0.0});
  arrow->x = (left ? 0.05 : 0.95) * width_ + screenEdges().originX;
  // The listener holds a plain pointer to its own arrow; a shared one would make the arrow own
  // itself.
  arrow->addTouchListener(platform::guard(
      this, [this, a = arrow.get(), left](platform::TouchEvent& e) { return onArrowTouch(*a, left, e); }));
  insert(arrow);
  return arrow;
}

bool CarouselViewDecorator::onArrowTouch(ButtonDecorator& arrow, bool left, platform::TouchEvent& event) {
  auto& input = platform::Runtime::current().input();
  if (event.phase == platform::TouchPhase::began) {
    input.setFocus(arrow.shared_from_this(), event.id);
    arrow.press("press");
  } else if (event.phase != platform::TouchPhase::moved) {
    input.releaseFocus(&arrow, event.id);
    // Back to its resting look without a release callback: the arrow acts on every lift.
    arrow.press("cancel");
    scrollByArrow(left);
  }
  return true;
}

// The left arrow brings in the objects from the left until the object at the left edge has
// crossed to the right edge, the right arrow the other way round; ten steps at most.
void CarouselViewDecorator::scrollByArrow(bool left) {
  platform::timer::cancel(scrollTimer_);
  if (auto callback = options_.arrowCallBack) callback();
  // Read after the callback, so any scrolling done there is counted. The index names an object,
  // not a place, which lets the check below recognise it at the opposite edge. If no object stood
  // at the edge, all ten steps run.
  const std::optional<int> crossing = left ? leftIndex_ : rightIndex_;
  const double delta = left ? options_.defaultMoveDelta : -options_.defaultMoveDelta;
  startScrolling(kArrowSteps, delta, [this, crossing, left] {
    return crossing && (left ? rightIndex_ : leftIndex_) == crossing;
  });
}

void CarouselViewDecorator::moveObjs(double timeMs, double delta) {
  platform::timer::cancel(scrollTimer_);
  // The division is cut to whole steps: 250 ms gives two. Below 100 ms nothing starts, but a
  // scroll already running has been stopped.
  const int steps = static_cast<int>(timeMs / kScrollStepMs);
  if (steps > 0) startScrolling(steps, delta, [] { return false; });
}

// Callers cancel the running timer first, since the handle is overwritten here. The first step
// comes after one interval, and done() is asked after each step, when scrollBy() has refreshed the
// edge indexes.
void CarouselViewDecorator::startScrolling(int steps, double delta, std::function<bool()> done) {
  scrollTimer_ = platform::timer::performWithDelay(
      kScrollStepMs,
      std::function<void()>(platform::guard(this,
                                            [this, delta, done = std::move(done)] {
                                              scrollBy(delta);
                                              if (done()) platform::timer::cancel(scrollTimer_);
                                            })),
      steps);
}

void CarouselViewDecorator::jumpToPanelNum(int index, CarouselJumpOptions options) {
  if (index < 1 || index > static_cast<int>(objects_.size())) {
    KPUtil::logError("CarouselViewDecorator.jumpToPanelNum() no panel " + std::to_string(index));
    return;
  }
  if (!options.snapImmediately) {
    KPUtil::logDebug("CarouselViewDecorator.jumpToPanelNum() only a snapping jump moves the row");
    return;
  }
  // The index follows the order given to decorate(), not the order on screen. Scrolling by minus
  // the object's present x aims it at x 0, the middle of the left edge's window.
  scrollBy(-objects_[index - 1].object->x);
}

// Stops the timer and the listeners before the group itself is cleaned. The arrows are null unless
// the options asked for them, and the touch area is null before decorate().
void CarouselViewDecorator::clean() {
  platform::timer::cancel(scrollTimer_);
  for (const auto& arrow : {leftArrow_, rightArrow_}) {
    if (!arrow) continue;
    arrow->removeTouchListeners();
    arrow->clean();
  }
  if (touchArea_) touchArea_->removeTouchListeners();
  pendingTap_.reset();
  Group::clean();
}

}  // namespace CMN
