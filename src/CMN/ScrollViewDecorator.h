#pragma once
#include <functional>
#include <memory>

#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Transition.h"

namespace CMN {

struct ScrollViewOptions {
  double width = 0, height = 0;  // the window onto the content
  double scrollHeight = 0;       // the content's height; never less than the window's
};

// A vertically scrolling list: a clipped window onto a content group, dragged up and down within its
// ends. Its position is the window's top-left corner; content is placed in the list's own
// coordinates, from (0, 0) at the top left of the content.
class ScrollViewDecorator : public platform::Group {
 public:
  void decorate(ScrollViewOptions options);
  void insertContent(std::shared_ptr<platform::DisplayObject> object);

  // Hands a touch that began on something in the list over to the list, which follows it from then on as if
  // it had begun on the list.
  void takeFocus(const platform::TouchEvent& event);
  // The content's top at -y; in `timeMs` (0: at once), then onComplete.
  void scrollToPosition(double y, double timeMs = 0, std::function<void()> onComplete = {});
  void scrollToTop(double timeMs = 0, std::function<void()> onComplete = {});
  void scrollToBottom(double timeMs = 0, std::function<void()> onComplete = {});
  void setScrollHeight(double height);
  void clean() override;

  // How far the content is scrolled: 0 at the top, maxScroll() at the bottom.
  double scrollY() const;
  double maxScroll() const;
  const std::shared_ptr<platform::Group>& content() const { return content_; }

 private:
  bool onTouch(platform::TouchEvent& event);
  void dragTo(double touchY);

  ScrollViewOptions options_;
  std::shared_ptr<platform::Container> window_;
  std::shared_ptr<platform::Rect> hitArea_;  // takes the list's own touches, also between its items
  std::shared_ptr<platform::Group> content_;
  platform::TransitionHandle scroll_;
  double dragStartTouchY_ = 0, dragStartScroll_ = 0;
};

}  // namespace CMN
