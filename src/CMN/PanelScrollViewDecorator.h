#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMN/ButtonDecorator.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/motion/Transition.h"

namespace CMN {

// What a panel of a scroller is told about a touch on it.
struct PanelTapEvent {
  double x = 0, y = 0;    // content coordinates
  std::string phase;      // "began", "moved", "ended" or "cancelled"
  std::optional<int> id;  // the touch, in the drag-out model only
};

// A panel that wants its taps derives from this as well as from its display class. The answer
// matters only in the drag-out model: true on "ended" takes the touch over from the scroller.
class TapHandler {
 public:
  virtual ~TapHandler() = default;
  virtual bool tapHandler(const PanelTapEvent& event) = 0;
};

// A picture tiled behind the panels, scrolling with them.
struct ScrollableBackground {
  std::string file;
  double width = 0, height = 0;
  double offset = 0;  // across the scroll axis
};

struct PanelScrollViewOptions {
  std::optional<double> width, height;   // viewport; default: kScreenWidth, kScreenHeight
  std::string direction = "horizontal";  // or "vertical"
  bool enableTapNavigation = false;
  bool showArrows = false;
  int maxPanelScroll = 6;
  double absSpeedCeiling = 2000;  // content units per second for a fling of maxPanelScroll panels
  std::optional<ScrollableBackground> scrollableBackgroundData;
  double arrowPadding = 75;
  double arrowScale = 1;
  int minPanelIdx = 1;
  std::optional<int> maxPanelIdx;  // default: the number of panels
  int touchBehavior = 1;           // 1: tap model; 2: drag-out model
  double firstArrowXOffset = 0, firstArrowYOffset = 0;
};

struct JumpOptions {
  double transitionDelay = 0;
  double transitionDuration = 2000;
  bool snapImmediately = false;
};

struct InsertPanelOptions {
  int pos = 1;
};

// Shared with the caller: the scroller reorders it on insertion and removal and empties it in clean.
using PanelList = std::vector<std::shared_ptr<platform::DisplayObject>>;

// A clipped row (or column) of panels, numbered from 1, that is dragged and flung a panel or several
// at a time and always settles on a whole panel. Taps go on to the panels.
class PanelScrollViewDecorator : public platform::Group {
 public:
  // The names of the arrow buttons (showArrows), backwards and forwards.
  static constexpr const char* kFirstArrowName = "firstArrow";
  static constexpr const char* kLastArrowName = "lastArrow";

  void decorate(std::shared_ptr<PanelList> panels, double panelWidth, double panelHeight,
                PanelScrollViewOptions options = {});

  // Default: the current panel.
  void jumpToPanelNum(std::optional<int> panelNum = std::nullopt, JumpOptions options = {});
  int getCurrentPanelNum() const;
  // The panel row's position along the scroll axis.
  double getPanelGrpPos() const;
  bool insertPanelObj(const std::shared_ptr<platform::DisplayObject>& panel, InsertPanelOptions options = {});
  // The panel stays on the display; the caller removes it.
  bool removePanelObj(const std::shared_ptr<platform::DisplayObject>& panel);
  // Until activate, touches pass through to whatever lies below.
  void deactivate();
  void activate();
  void clean() override;

 private:
  struct LoggedTouch {
    double x, y, time;
  };
  using TouchLog = std::deque<LoggedTouch>;
  enum class ArrowCommand { hide, show, hideLast, hideFirst, hintBackwards, hintForwards };
  struct Scroll {
    double duration = 1000;
    double delay = 0;
    bool snap = false;
  };

  void makeTouchBackground();
  void makeBackgroundTiles(const ScrollableBackground& tiles);
  void makeArrows();
  std::shared_ptr<ButtonDecorator> makeArrow(const char* name, double x, double y, double rotation,
                                             std::function<void()> onRelease);
  void layoutPanels();

  double along(double x, double y) const { return vertical_ ? y : x; }
  double across(double x, double y) const { return vertical_ ? x : y; }
  double panelSize() const { return vertical_ ? panelHeight_ : panelWidth_; }
  double crossSize() const { return vertical_ ? panelWidth_ : panelHeight_; }
  int panelCount() const { return static_cast<int>(panels_->size()); }
  std::shared_ptr<platform::DisplayObject> panelAt(int number) const;
  int panelUnder(double x, double y, bool acrossCheck) const;
  bool insideAcrossBand(double x, double y) const;
  void setRowAlong(double value);

  // Touches and arrows scroll in 1000 ms.
  void scrollToPanel(int number);
  void scrollToPanel(int number, Scroll how);
  void settleArrows(int number);
  void arrowCommand(ArrowCommand command);

  bool onTouch(platform::TouchEvent& event);
  bool touchBegan(const platform::TouchEvent& event);
  void touchMoved(const platform::TouchEvent& event, TouchLog& log);
  void dragOutMoved(const platform::TouchEvent& event, TouchLog& log);
  void touchEnded(const platform::TouchEvent& event);
  double flingSpeed(const TouchLog& log, const platform::TouchEvent& release) const;
  int flingTarget(double speed, int releasePanel) const;
  void forgetTouch(int id);
  void forgetAllTouches();
  static void record(TouchLog& log, const platform::TouchEvent& event);
  bool deliver(const std::shared_ptr<platform::DisplayObject>& panel, const char* phase, double x, double y,
               int id) const;
  void endSelection(const char* phase, double x, double y, int id);

  std::shared_ptr<PanelList> panels_;
  double panelWidth_ = 0, panelHeight_ = 0;
  PanelScrollViewOptions options_;
  double width_ = 0, height_ = 0;
  bool vertical_ = false;
  int maxPanelIdx_ = 0;
  std::shared_ptr<platform::Container> container_;
  std::shared_ptr<platform::Rect> touchBackground_;
  std::shared_ptr<platform::Group> row_;
  std::shared_ptr<ButtonDecorator> firstArrow_, lastArrow_;
  int touchListener_ = 0;
  std::map<int, TouchLog> touchLogs_;  // newest event first
  std::shared_ptr<platform::DisplayObject> selectedPanel_;
  int selectedTouch_ = 0;
  bool deactivated_ = false;
  platform::TransitionHandle scrollAnimation_;
};

}  // namespace CMN
