#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/display/Group.h"
#include "platform/display/Mask.h"
#include "platform/display/PaintedObject.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"

namespace CMN {

struct HighlightOptions {
  double radius = 64;
  std::function<void()> onComplete;
  std::shared_ptr<platform::DisplayObject> trackObj;  // the spotlight follows it on every frame
  double delay = 0;                                   // ms before the hole shrinks
  double alpha = 0.502;
  bool dontAutoRemove = false;
};

struct MoveHighlightOptions {
  double radius = 64;
  std::function<void()> onComplete;
};

// A spotlight: the screen darkened except for a round hole that shrinks onto a point.
class CircleHighlighterDecorator : public platform::Group {
 public:
  void decorate();
  void highlight(double x, double y, HighlightOptions options = {});
  // True while a spotlight is shown or shrinking.
  bool isHighlighted() const { return shown_ || shrinking_; }
  // Only a shown spotlight is removed; a shrinking one is left alone.
  void removeMask(double timeMs = 0, std::function<void()> onComplete = {});
  void moveHighlight(double x, double y, MoveHighlightOptions options = {});
  void clean() override;

  // The hole's centre in this group's coordinates and its radius, as drawn now.
  platform::Point holeCentre() const { return {overlay_->x, overlay_->y}; }
  double holeRadius() const;
  const std::shared_ptr<platform::Group>& spotlight() const { return spot_; }

 private:
  bool loadMask();
  void setMaskScale(double scale);
  void fitSurround();
  void followTrackedObject();
  void shrink(double radius, std::function<void()> onComplete, bool autoRemove);
  void hideNow();
  void finishRemoval(const std::function<void()>& onComplete);

  std::shared_ptr<platform::Group> spot_;
  // The masked rectangle with the hole; the mask image ends at its border, so four rectangles
  // around it darken the rest of the screen.
  std::shared_ptr<platform::Group> overlay_;
  std::shared_ptr<platform::Rect> inner_;
  std::array<std::shared_ptr<platform::Rect>, 4> surround_;
  std::shared_ptr<platform::Mask> mask_;
  double overlayWidth_ = 0, overlayHeight_ = 0;
  std::weak_ptr<platform::DisplayObject> tracked_;
  bool shown_ = false, shrinking_ = false;
  int frameListener_ = 0;
  platform::TimerHandle delayTimer_;
  platform::TransitionHandle shrink_, fade_, move_;
};

}  // namespace CMN
