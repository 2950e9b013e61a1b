#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CMN/ButtonDecorator.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Timer.h"

namespace CMN {

// Receives "began", then "ended" for a tap or "cancelled" once the touch turns into a drag.
using CarouselTapHandler = std::function<void(platform::DisplayObject&, const platform::TouchEvent&)>;

struct CarouselObject {
  std::shared_ptr<platform::DisplayObject> object;
  CarouselTapHandler tapHandler;
};

struct CarouselOptions {
  bool showArrows = false;
  std::function<void()> arrowCallBack;
  double defaultMoveDelta = 60;  // units an arrow scrolls every 100 ms
  bool vertical = false;         // drags are read along y; the row still runs along x
};

struct CarouselJumpOptions {
  bool snapImmediately = false;
};

// A row of equally wide objects that scrolls sideways without end: an object leaving one side is
// moved round to the other, so the row never shows a gap.
class CarouselViewDecorator : public platform::Group {
 public:
  void decorate(std::vector<CarouselObject> objects, double objectWidth, double height, double width,
                CarouselOptions options = {});
  // Index counted from 1. Only a snapping jump moves anything.
  void jumpToPanelNum(int index, CarouselJumpOptions options = {});
  // Scrolls by delta every 100 ms, time / 100 times.
  void moveObjs(double timeMs, double delta);
  void scrollBy(double delta);
  void clean() override;

  // Array indexes (from 0) of the objects at the left and right edges of the screen.
  std::optional<int> leftIndex() const { return leftIndex_; }
  std::optional<int> rightIndex() const { return rightIndex_; }
  const std::shared_ptr<ButtonDecorator>& leftArrow() const { return leftArrow_; }
  const std::shared_ptr<ButtonDecorator>& rightArrow() const { return rightArrow_; }

 private:
  void place();
  void wrap(double delta);
  void findEdges();
  std::optional<int> firstObjectWithin(double lo, double hi) const;
  std::optional<int> objectUnder(double coordinate) const;
  bool onTouch(platform::TouchEvent& event);
  void sendTap(platform::TouchPhase phase, const platform::TouchEvent& event);
  std::shared_ptr<ButtonDecorator> makeArrow(bool left);
  bool onArrowTouch(ButtonDecorator& arrow, bool left, platform::TouchEvent& event);
  void scrollByArrow(bool left);
  void startScrolling(int steps, double delta, std::function<bool()> done);

  std::vector<CarouselObject> objects_;
  double w_ = 0, width_ = 0;
  CarouselOptions options_;
  int leftmost_ = 0, rightmost_ = 0;
  double accumulator_ = 0;
  std::optional<int> leftIndex_, rightIndex_;
  std::shared_ptr<platform::Rect> touchArea_;
  std::shared_ptr<ButtonDecorator> leftArrow_, rightArrow_;
  double lastCoordinate_ = 0;
  std::optional<int> pendingTap_;
  platform::TimerHandle scrollTimer_;
};

}  // namespace CMN
