/*
 * Darkens the screen around one round hole, made by scaling a mask on a dark rectangle, with four
 * more rectangles filling in beyond the mask. highlight() places the hole large and shrink()
 * brings it down to size; after that the spotlight either stays or fades out through removeMask(),
 * and hideNow() takes off the mask and clears the state. A frame listener moves the group along
 * with a tracked object and refits the four rectangles. decorate() has to run first, because the
 * other methods use its groups without checking them.
 */
#include "CMN/CircleHighlighterDecorator.h"

#include <algorithm>
#include <cmath>

#include "CMN/KPUtil/Log.h"
#include "CMN/ScreenEdges.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"

namespace CMN {
namespace {

constexpr const char* kMaskFile = "CMN/cmn_images/CMN_Mask_BlackCircle.jpg";
constexpr double kMaskSize = 256;
constexpr double kShrinkMs = 1000;
constexpr double kAutoRemoveMs = 1500;
constexpr double kMoveMs = 1000;
constexpr double kDefaultAlpha = 0.502;

// A radius of 64 needs a mask 128 wide, so the scale is 0.5; holeRadius() turns the same sum
// round.
double maskScaleFor(double radius) {
  return 2 * radius / kMaskSize;
}

}  // namespace

void CircleHighlighterDecorator::decorate() {
  const ScreenEdges screen = screenEdges();
  // At twice the screen's size the overlay still covers the whole screen when its centre lies on a
  // corner.
  overlayWidth_ = 2 * screen.width;
  overlayHeight_ = 2 * screen.height;
  spot_ = platform::newGroup();
  spot_->isVisible = false;
  insert(spot_);
  overlay_ = platform::newGroup();
  spot_->insert(overlay_);
  inner_ = platform::make<platform::Rect>(overlayWidth_, overlayHeight_);
  overlay_->insert(inner_);
  for (auto& side : surround_) {
    side = platform::make<platform::Rect>(0, 0);
    spot_->insert(side);
  }
  // Transitions change the overlay's position and mask scale directly, without setMaskScale(), so
  // the surround has to be refitted on every frame.
  frameListener_ = platform::Runtime::current().addEnterFrameListener(
      platform::guard(this, [this](const platform::EnterFrameEvent&) {
        followTrackedObject();
        fitSurround();
      }));
}

bool CircleHighlighterDecorator::loadMask() {
  // Loaded at the first highlight and then kept; a failed load is tried again at the next one.
  if (!mask_) mask_ = platform::newMask(kMaskFile);
  if (!mask_)
    KPUtil::logError(std::string("CircleHighlighterDecorator.highlight() can't load mask ") + kMaskFile);
  return mask_ != nullptr;
}

double CircleHighlighterDecorator::holeRadius() const {
  return overlay_->maskScaleX * kMaskSize / 2;
}

void CircleHighlighterDecorator::setMaskScale(double scale) {
  overlay_->maskScaleX = overlay_->maskScaleY = scale;
  fitSurround();
}

// Darkens what lies outside the mask image, up to the overlay's own edges.
void CircleHighlighterDecorator::fitSurround() {
  const double cx = overlay_->x, cy = overlay_->y;
  // h is half the side of the scaled mask square. For an overlay of 960 by 640 centred on (100,
  // 50) with h 64, the top strip spans y -270 to -14, the bottom one 114 to 370, and the side
  // pieces fill x -380 to 36 and 164 to 580 between them. Without a mask h is 0, so the top and
  // bottom strips meet.
  const double h = overlay_->mask() ? std::min(holeRadius(), overlayWidth_ / 2) : 0;
  const double left = cx - overlayWidth_ / 2, right = cx + overlayWidth_ / 2;
  const double top = cy - overlayHeight_ / 2, bottom = cy + overlayHeight_ / 2;
  const auto place = [](platform::Rect& r, double x0, double y0, double x1, double y1) {
    r.rectWidth = std::max(0.0, x1 - x0);
    r.rectHeight = std::max(0.0, y1 - y0);
    r.x = (x0 + x1) / 2;
    r.y = (y0 + y1) / 2;
    r.isVisible = r.rectWidth > 0 && r.rectHeight > 0;
  };
  place(*surround_[0], left, top, right, cy - h);
  place(*surround_[1], left, cy + h, right, bottom);
  place(*surround_[2], left, cy - h, cx - h, cy + h);
  place(*surround_[3], cx + h, cy - h, right, cy + h);
}

void CircleHighlighterDecorator::followTrackedObject() {
  // The weak pointer does not keep the object alive; once it is gone the group stays where it last
  // was. Its x and y are copied unconverted, so it must share this group's coordinate space.
  if (auto target = tracked_.lock()) {
    x = target->x;
    y = target->y;
  }
}

void CircleHighlighterDecorator::highlight(double px, double py, HighlightOptions options) {
  platform::timer::cancel(delayTimer_);
  platform::transition::cancel(shrink_);
  shrinking_ = false;
  // shown_ stays true during a fade, so this also ends a fade or move still running before the new
  // spotlight is set up.
  if (shown_) hideNow();
  if (!loadMask()) return;
  const double a = options.alpha >= 0 && options.alpha <= 1 ? options.alpha : kDefaultAlpha;
  inner_->setFillColor(0, 0, 0, a);
  for (auto& side : surround_) side->setFillColor(0, 0, 0, a);
  // The first hole reaches every corner, so the dark closes in from the edges of the screen.
  const ScreenEdges s = screenEdges();
  // For a screen of 480 by 320 from (0, 0) and a point at (100, 100), the farthest corner is about
  // 439 away, which becomes the first radius. It is never below the radius asked for.
  double start = options.radius;
  for (const double cornerX : {s.left, s.right}) {
    for (const double cornerY : {s.top, s.top + s.height})
      start = std::max(start, std::hypot(cornerX - px, cornerY - py));
  }
  overlay_->setMask(mask_);
  tracked_ = options.trackObj;
  const platform::Point origin =
      options.trackObj ? platform::Point{options.trackObj->x, options.trackObj->y} : platform::Point{0, 0};
  x = origin.x;
  y = origin.y;
  // The group takes the tracked object's place and the overlay only the offset. For an object at
  // (300, 200) and a point at (320, 180) that is (20, -20), which the hole keeps as the object
  // moves.
  overlay_->x = px - origin.x;
  overlay_->y = py - origin.y;
  setMaskScale(maskScaleFor(start));
  // A finished fade leaves the alpha at 0.
  spot_->alpha = 1;
  spot_->isVisible = true;
  // Set before any delay, so isHighlighted() is already true while the large hole waits to shrink.
  shrinking_ = true;
  const bool autoRemove = !options.dontAutoRemove;
  auto run = [this, radius = options.radius, done = std::move(options.onComplete), autoRemove] {
    shrink(radius, done, autoRemove);
  };
  if (options.delay > 0) {
    delayTimer_ =
        platform::timer::performWithDelay(options.delay, std::function<void()>(platform::guard(this, run)));
  } else {
    run();
  }
}

void CircleHighlighterDecorator::shrink(double radius, std::function<void()> onComplete, bool autoRemove) {
  const double scale = maskScaleFor(radius);
  shrink_ = platform::transition::to(
      overlay_, {.maskScaleX = scale,
                 .maskScaleY = scale,
                 .time = kShrinkMs,
                 .onComplete = platform::guard(this, [this, onComplete = std::move(onComplete), autoRemove] {
                   shrinking_ = false;
                   // Has to be set before removeMask(), which returns at once when nothing is
                   // shown. With automatic removal, onComplete is handed on and runs after the
                   // fade, not here.
                   shown_ = true;
                   if (autoRemove) {
                     removeMask(kAutoRemoveMs, onComplete);
                   } else if (onComplete) {
                     onComplete();
                   }
                 })});
}

void CircleHighlighterDecorator::removeMask(double timeMs, std::function<void()> onComplete) {
  if (!shown_) return;
  if (timeMs < 1) {
    spot_->isVisible = false;
    finishRemoval(onComplete);
    return;
  }
  platform::transition::cancel(fade_);
  fade_ = platform::transition::to(
      spot_, {.alpha = 0,
              .time = timeMs,
              .onComplete = platform::guard(this, [this, onComplete = std::move(onComplete)] {
                spot_->isVisible = false;
                finishRemoval(onComplete);
              })});
}

void CircleHighlighterDecorator::finishRemoval(const std::function<void()>& onComplete) {
  // The state is cleared before the callback, so the callback can start a new highlight without
  // having it wiped afterwards.
  hideNow();
  if (onComplete) onComplete();
}

void CircleHighlighterDecorator::hideNow() {
  spot_->isVisible = false;
  for (const auto handle : {shrink_, fade_, move_}) platform::transition::cancel(handle);
  overlay_->setMask(nullptr);
  fitSurround();
  shown_ = false;
  tracked_.reset();
}

void CircleHighlighterDecorator::moveHighlight(double px, double py, MoveHighlightOptions options) {
  if (!isHighlighted()) {
    KPUtil::logDebug("CircleHighlighterDecorator - Can't move highlight since there isn't one showing");
  }
  const double scale = maskScaleFor(options.radius);
  // The target is given relative to the group's present position, because the overlay's
  // coordinates lie inside the group.
  platform::transition::cancel(move_);
  // The hole moves inside the group, which goes on following a tracked object.
  move_ = platform::transition::to(
      overlay_, {.x = px - x,
                 .y = py - y,
                 .maskScaleX = scale,
                 .maskScaleY = scale,
                 .time = kMoveMs,
                 .onComplete = platform::guard(this, [done = std::move(options.onComplete)] {
                   if (done) done();
                 })});
}

void CircleHighlighterDecorator::clean() {
  // A listener number of 0 means none, so a second call skips the removal.
  if (frameListener_) platform::Runtime::current().removeEnterFrameListener(frameListener_);
  frameListener_ = 0;
  platform::timer::cancel(delayTimer_);
  for (const auto handle : {shrink_, fade_, move_}) platform::transition::cancel(handle);
  tracked_.reset();
  Group::clean();
}

}  // namespace CMN
