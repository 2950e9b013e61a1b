/*
 * Shows a row of equally sized panels, horizontal or vertical, and scrolls it by moving one group,
 * row_, inside a container. Touches arrive at an invisible background: touchBegan() opens a log
 * for the finger, moves shift the row and extend the log, and the release turns it into a fling, a
 * tap or a tap navigation. Every automatic scroll goes through scrollToPanel(), which limits the
 * panel number and then settles the arrows. Panel numbers count from 1, while the list is indexed
 * from 0. decorate() must run before the other methods, since it creates the groups they use.
 */
#include "CMN/PanelScrollViewDecorator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/display/Image.h"
#include "platform/input/Input.h"

namespace CMN {
namespace {

// Travel along the row, in content units, that still counts as a tap: 15 is a tap, anything more
// is a drag.
constexpr double kDragThreshold = 15;
constexpr std::size_t kTouchLogLength = 5;
constexpr double kFlingSampleAgeMs = 1200;
constexpr const char* kArrowImage = "CMN/cmn_images/CMN_Arrow_Faded.png";
constexpr double kArrowWidth = 55, kArrowHeight = 64;

struct KitSizes {
  double screenWidth, screenHeight, magicRecipeWidth, magicRecipeHeight;
};

// Start-up fills these; runs without it (tests, tools) get the content area's own sizes.
KitSizes kitSizes() {
  const GlobalConfig& c = globals();
  return {c.kScreenWidth.value_or(480), c.kScreenHeight.value_or(320), c.kMagicRecipeWidth.value_or(570),
          c.kMagicRecipeHeight.value_or(380)};
}

// Panel sizes are divisors in panelUnder() and getCurrentPanelNum(), so zero, negative and NaN
// sizes are logged and replaced by 1.
double positiveSize(double size) {
  if (size > 0) return size;
  KPUtil::logError("CMN_PanelScrollViewDecorator.decorate() panel size must be positive");
  return 1;
}

// An exact half rounds towards zero, so a row stopped half way still shows the lower panel as current.
double roundHalfTowardsZero(double v) {
  // 2.5 gives ceil(2.0) = 2 and 2.51 gives ceil(2.01) = 3, where std::round would already turn 2.5
  // into 3.
  return v >= 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
}

// The cancel also ends a press that a navigation hint left on the arrow.
void showArrow(ButtonDecorator& arrow, bool shown) {
  arrow.isVisible = shown;
  if (shown) arrow.alpha = 1;
  arrow.press("cancel");
}

}  // namespace

void PanelScrollViewDecorator::decorate(std::shared_ptr<PanelList> panels, double panelWidth,
                                        double panelHeight, PanelScrollViewOptions options) {
  // The list is shared with the caller, not copied: inserting, removing and the clear in clean()
  // change the caller's list too. A null list becomes an empty one, so panels_ is never null
  // afterwards.
  panels_ = panels ? std::move(panels) : std::make_shared<PanelList>();
  panelWidth_ = positiveSize(panelWidth);
  panelHeight_ = positiveSize(panelHeight);
  options_ = std::move(options);
  const KitSizes sizes = kitSizes();
  width_ = options_.width.value_or(sizes.screenWidth);
  height_ = options_.height.value_or(sizes.screenHeight);
  vertical_ = options_.direction == "vertical";
  // Needs panels_ to be set already, because the default limit is the number of panels.
  maxPanelIdx_ = options_.maxPanelIdx.value_or(panelCount());

  container_ = platform::newContainer(width_, height_);
  insert(container_);
  makeTouchBackground();
  row_ = platform::newGroup();
  container_->insert(row_);
  // Tiles enter the row before the panels do, so that they lie behind them, and they scroll along
  // because they share the group.
  if (options_.scrollableBackgroundData) makeBackgroundTiles(*options_.scrollableBackgroundData);
  layoutPanels();
  if (options_.showArrows) makeArrows();
}

void PanelScrollViewDecorator::makeTouchBackground() {
  touchBackground_ = platform::make<platform::Rect>(width_, height_);
  touchBackground_->isVisible = false;
  // Keeps the rectangle receiving touches although it is invisible.
  touchBackground_->isHitTestable = true;
  container_->insert(touchBackground_);
  // A strong pointer here would form a cycle, scroller to background to listener to scroller, and
  // none of them would ever be freed.
  std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
  touchListener_ = touchBackground_->addTouchListener([weak](platform::TouchEvent& event) {
    // Held for the whole event: a panel's handler may clean and drop the scroller.
    const auto self = std::static_pointer_cast<PanelScrollViewDecorator>(weak.lock());
    return self && self->onTouch(event);
  });
}

void PanelScrollViewDecorator::makeBackgroundTiles(const ScrollableBackground& tiles) {
  const double tile = vertical_ ? tiles.height : tiles.width;
  if (tile <= 0) {
    KPUtil::logError("CMN_PanelScrollViewDecorator.decorate() background tile size must be positive");
    return;
  }
  const KitSizes sizes = kitSizes();
  const double bleed = vertical_ ? sizes.magicRecipeHeight : sizes.magicRecipeWidth;
  // The tiles start 1.5 bleeds before the first panel's centre and run past the last panel, so
  // dragging beyond either end still shows background. With a bleed of 570, four panels of 480 and
  // tiles of 570, total is 1710 + 1920 = 3630, which needs 7 tiles, the first centred at -855 +
  // 285 = -570.
  const double total = 3 * bleed + std::max(bleed, panelCount() * panelSize());
  const int count = static_cast<int>(std::ceil(total / tile));
  for (int i = 1; i <= count; ++i) {
    auto image = platform::newImageRect(tiles.file, tiles.width, tiles.height);
    if (!image) return;  // the platform has logged the missing picture
    const double a = -1.5 * bleed + (i - 0.5) * tile;
    image->x = vertical_ ? tiles.offset : a;
    image->y = vertical_ ? a : tiles.offset;
    row_->insert(image);
  }
}

// The arrows sit arrowPadding inside the edges, measured from the centre: width 480 and padding 30
// give -210 and 210. The first arrow's offsets do not move the last one. The current panel is read
// at release, so each press goes one panel on from wherever the row then is.
void PanelScrollViewDecorator::makeArrows() {
  const double pad = options_.arrowPadding;
  const double xOffset = options_.firstArrowXOffset, yOffset = options_.firstArrowYOffset;
  auto back = platform::guard(this, [this] { scrollToPanel(std::max(getCurrentPanelNum() - 1, 1)); });
  auto forward =
      platform::guard(this, [this] { scrollToPanel(std::min(getCurrentPanelNum() + 1, panelCount())); });
  if (vertical_) {
    firstArrow_ = makeArrow(kFirstArrowName, xOffset, -height_ / 2 + pad + yOffset, 270, back);
    lastArrow_ = makeArrow(kLastArrowName, 0, height_ / 2 - pad, 90, forward);
  } else {
    firstArrow_ = makeArrow(kFirstArrowName, -width_ / 2 + pad + xOffset, yOffset, 180, back);
    lastArrow_ = makeArrow(kLastArrowName, width_ / 2 - pad, 0, 0, forward);
  }
}

std::shared_ptr<ButtonDecorator> PanelScrollViewDecorator::makeArrow(const char* name, double x, double y,
                                                                     double rotation,
                                                                     std::function<void()> onRelease) {
  auto arrow = platform::make<ButtonDecorator>();
  arrow->name = name;
  const double scale = options_.arrowScale;
  arrow->decorate(
      kArrowImage, kArrowWidth * scale, kArrowHeight * scale,
      {.imgRotation = rotation, .onRelease = std::move(onRelease), .enableTouch = true, .symbol = "▶"});
  arrow->x = x;
  arrow->y = y;
  // Hidden until arrowCommand() shows it, for example when a scroll settles.
  arrow->isVisible = false;
  insert(arrow);
  return arrow;
}

// Puts panel i at i times the panel size, the first at 0. Can be run again after each change of
// the list.
void PanelScrollViewDecorator::layoutPanels() {
  for (int i = 0; i < panelCount(); ++i) {
    const auto& panel = (*panels_)[static_cast<std::size_t>(i)];
    // A null entry keeps its place in the row as a gap.
    if (!panel) continue;
    // A panel already in the row is not inserted again, so a new layout leaves the stacking order
    // alone.
    if (panel->parent() != row_.get()) row_->insert(panel);
    const double a = i * panelSize();
    panel->x = vertical_ ? 0 : a;
    panel->y = vertical_ ? a : 0;
  }
}

std::shared_ptr<platform::DisplayObject> PanelScrollViewDecorator::panelAt(int number) const {
  // Callers may pass what panelUnder() returned, including 0 and one past the last; both give null
  // here.
  if (number < 1 || number > panelCount()) return nullptr;
  return (*panels_)[static_cast<std::size_t>(number - 1)];
}

// Returns 0 before the first panel and panelCount() + 1 beyond the last, so callers can tell the
// two sides apart. Panels are centred on their positions, hence the added half: with size 100,
// local 149 gives 1.99 and so panel 2, while 150 gives panel 3.
int PanelScrollViewDecorator::panelUnder(double x, double y, bool acrossCheck) const {
  if (acrossCheck && !insideAcrossBand(x, y)) return 0;
  const platform::Point p = row_->contentToLocal(x, y);
  const double k = (along(p.x, p.y) + panelSize() / 2) / panelSize();
  // Written as a negation so that NaN also ends here; the cap in the next step keeps a huge value
  // from overflowing the cast to int.
  if (!(k >= 0)) return 0;
  return static_cast<int>(std::min(std::floor(k), static_cast<double>(panelCount()))) + 1;
}

bool PanelScrollViewDecorator::insideAcrossBand(double x, double y) const {
  const platform::Point p = row_->contentToLocal(x, y);
  return std::abs(across(p.x, p.y)) <= crossSize() / 2;
}

double PanelScrollViewDecorator::getPanelGrpPos() const {
  return vertical_ ? row_->y : row_->x;
}

void PanelScrollViewDecorator::setRowAlong(double value) {
  (vertical_ ? row_->y : row_->x) = value;
}

// The panel nearest the centre, found by inverting scrollToPanel()'s target: with size 100, a row
// at -160 gives 2.6 and so panel 3. An empty list still gives 1.
int PanelScrollViewDecorator::getCurrentPanelNum() const {
  const double q = roundHalfTowardsZero(1 - getPanelGrpPos() / panelSize());
  return static_cast<int>(std::clamp(q, 1.0, std::max(1.0, static_cast<double>(panelCount()))));
}

// Without a number it scrolls to the current panel, which centres a row that stands between two.
void PanelScrollViewDecorator::jumpToPanelNum(std::optional<int> panelNum, JumpOptions options) {
  scrollToPanel(panelNum.value_or(getCurrentPanelNum()), {.duration = options.transitionDuration,
                                                          .delay = options.transitionDelay,
                                                          .snap = options.snapImmediately});
}

void PanelScrollViewDecorator::scrollToPanel(int number) {
  scrollToPanel(number, Scroll{});
}

void PanelScrollViewDecorator::scrollToPanel(int number, Scroll how) {
  const int lowest = std::max(1, options_.minPanelIdx);
  const int highest = std::min(panelCount(), maxPanelIdx_);
  // The lower limit is applied last and so wins when the limits cross, as with an empty list,
  // where highest is 0. std::clamp would be undefined there.
  number = std::max(lowest, std::min(number, highest));
  // A scroll still running would go on moving the row against the new target.
  platform::transition::cancel(scrollAnimation_);
  scrollAnimation_ = {};
  // Panel 3 of size 200 lies at 400 in the row, so the row goes to -400 to centre it.
  const double target = -(number - 1) * panelSize();
  // A snap ignores duration and delay and settles the arrows at once; an animated scroll leaves
  // them until it has arrived.
  if (how.snap) {
    setRowAlong(target);
    settleArrows(number);
    return;
  }
  platform::TransitionParams params{.time = how.duration,
                                    .delay = how.delay,
                                    .transition = platform::easing::outCirc,
                                    .onComplete = platform::guard(this, [this, number] {
                                      scrollAnimation_ = {};
                                      settleArrows(number);
                                    })};
  (vertical_ ? params.y : params.x) = target;
  scrollAnimation_ = platform::transition::to(row_, std::move(params));
}

// Compares with the scroll limits, not the ends of the list, so an arrow goes away where scrolling
// stops. When both limits are the same panel, the first test decides.
void PanelScrollViewDecorator::settleArrows(int number) {
  if (panelCount() <= 1) {
    arrowCommand(ArrowCommand::hide);
  } else if (number <= options_.minPanelIdx) {
    arrowCommand(ArrowCommand::hideFirst);
  } else if (number >= maxPanelIdx_) {
    arrowCommand(ArrowCommand::hideLast);
  } else {
    arrowCommand(ArrowCommand::show);
  }
}

void PanelScrollViewDecorator::arrowCommand(ArrowCommand command) {
  // makeArrows() creates both arrows together, so testing one is enough. While deactivated,
  // commands are dropped, which keeps a finishing scroll from bringing the arrows back.
  if (!firstArrow_ || deactivated_) return;
  switch (command) {
    case ArrowCommand::hide:
    case ArrowCommand::show:
      showArrow(*firstArrow_, command == ArrowCommand::show);
      showArrow(*lastArrow_, command == ArrowCommand::show);
      break;
    case ArrowCommand::hideLast:
    case ArrowCommand::hideFirst:
      // Hiding one arrow also shows the other, so these two commands need no earlier show.
      showArrow(*firstArrow_, command == ArrowCommand::hideLast);
      showArrow(*lastArrow_, command == ArrowCommand::hideFirst);
      break;
    case ArrowCommand::hintBackwards:
      firstArrow_->press("press");
      lastArrow_->press("cancel");
      break;
    case ArrowCommand::hintForwards:
      firstArrow_->press("cancel");
      lastArrow_->press("press");
      break;
  }
}

bool PanelScrollViewDecorator::onTouch(platform::TouchEvent& event) {
  if (deactivated_) return false;
  if (event.phase == platform::TouchPhase::began) return touchBegan(event);
  const auto log = touchLogs_.find(event.id);
  // Touches that did not begin on a panel, or that have since been forgotten, have no log and are
  // left unclaimed.
  if (log == touchLogs_.end()) return false;
  // Covers a cancelled touch as well as a lifted one; touchEnded() tells them apart by the phase.
  if (event.phase != platform::TouchPhase::moved) {
    touchEnded(event);
  } else if (options_.touchBehavior == 2) {
    dragOutMoved(event, log->second);
  } else {
    touchMoved(event, log->second);
  }
  return true;
}

bool PanelScrollViewDecorator::touchBegan(const platform::TouchEvent& event) {
  const int touched = panelUnder(event.x, event.y, true);
  if (touched < 1 || touched > panelCount()) return false;
  touchLogs_[event.id] = TouchLog{{event.x, event.y, event.time}};
  // With the focus set, moves and the release still arrive when the finger leaves the background.
  platform::Runtime::current().input().setFocus(touchBackground_, event.id);
  const int current = getCurrentPanelNum();
  if (options_.enableTapNavigation && touched != current) {
    // Pressing a neighbouring panel just hints at the direction and selects nothing; the scroll
    // follows in touchEnded().
    arrowCommand(touched < current ? ArrowCommand::hintBackwards : ArrowCommand::hintForwards);
    return true;
  }
  const auto panel = panelAt(touched);
  // One selection at a time: a second finger can drag the row but selects no panel. Panels that
  // are no TapHandler are never selected.
  if (!selectedPanel_ && dynamic_cast<TapHandler*>(panel.get())) {
    selectedPanel_ = panel;
    selectedTouch_ = event.id;
    deliver(panel, "began", event.x, event.y, event.id);
  }
  return true;
}

// Newest first. The log holds the began sample from the start, so after this call log[1], the
// previous position, is there to read.
void PanelScrollViewDecorator::record(TouchLog& log, const platform::TouchEvent& event) {
  log.push_front({event.x, event.y, event.time});
  if (log.size() > kTouchLogLength) log.pop_back();
}

void PanelScrollViewDecorator::touchMoved(const platform::TouchEvent& event, TouchLog& log) {
  record(log, event);
  platform::transition::cancel(scrollAnimation_);
  // Moves the row by the step since this finger's previous sample: from 130 to 142 takes a row at
  // -200 to -188. With several fingers down, the steps of each add up.
  setRowAlong(getPanelGrpPos() + along(event.x, event.y) - along(log[1].x, log[1].y));
  const bool dragged = std::abs(along(event.x, event.y) - along(event.xStart, event.yStart)) > kDragThreshold;
  if (!dragged && insideAcrossBand(event.x, event.y)) return;
  arrowCommand(ArrowCommand::hide);
  // A drag by any finger ends the selection, also when another finger made it. The handler may
  // clean the scroller, so the log is not touched after this.
  if (selectedPanel_) endSelection("cancelled", event.x, event.y, event.id);
}

void PanelScrollViewDecorator::dragOutMoved(const platform::TouchEvent& event, TouchLog& log) {
  record(log, event);
  platform::transition::cancel(scrollAnimation_);
  const bool inBand = insideAcrossBand(event.x, event.y);
  // Outside the band the row stands still, as the finger may be pulling a panel out.
  if (inBand) setRowAlong(getPanelGrpPos() + along(event.x, event.y) - along(log[1].x, log[1].y));
  if (std::abs(along(event.x, event.y) - along(event.xStart, event.yStart)) > kDragThreshold) {
    arrowCommand(ArrowCommand::hide);
  }
  if (!selectedPanel_) return;
  if (event.id != selectedTouch_) {
    // Another finger may have moved the row under the selecting one, so that finger's last known
    // place is checked again, and the selection ends if its panel has slid away.
    const auto selected = touchLogs_.find(selectedTouch_);
    if (selected == touchLogs_.end()) return;
    const LoggedTouch& at = selected->second.front();
    if (panelAt(panelUnder(at.x, at.y, true)) != selectedPanel_)
      endSelection("cancelled", event.x, event.y, event.id);
  } else if (inBand) {
    // Inside the band the panel hears each move. Outside, it is offered the touch as "ended"; if
    // it returns false it stays selected and is offered the touch again on the next move.
    deliver(selectedPanel_, "moved", event.x, event.y, event.id);
  } else if (deliver(selectedPanel_, "ended", event.x, event.y, event.id)) {
    // The panel has taken the touch over: it is dragged out of the row from here on.
    forgetTouch(event.id);
    selectedPanel_.reset();
  }
}

void PanelScrollViewDecorator::touchEnded(const platform::TouchEvent& event) {
  // Taken out before forgetTouch() erases the entry, since the fling speed still needs the
  // samples.
  const TouchLog log = std::move(touchLogs_[event.id]);
  forgetTouch(event.id);
  // No check across the row, so a drag that ends above or below it still has a release panel.
  const int releasePanel = panelUnder(event.x, event.y, false);
  const bool dragged = std::abs(along(event.x, event.y) - along(event.xStart, event.yStart)) > kDragThreshold;
  const bool lastTouch = touchLogs_.empty();
  // Fingers lifted earlier leave the row to those still down; the last one decides where it
  // settles.
  if (dragged && lastTouch) {
    scrollToPanel(flingTarget(flingSpeed(log, event), releasePanel));
  } else if (options_.enableTapNavigation && lastTouch && releasePanel != getCurrentPanelNum()) {
    scrollToPanel(releasePanel);
  }
  if (!selectedPanel_ || event.id != selectedTouch_) return;
  // With touchBehavior 2, "ended" is the offer made in dragOutMoved(), so a plain release there
  // reports "cancelled".
  const bool tapped = options_.touchBehavior != 2 && event.phase == platform::TouchPhase::ended && !dragged &&
                      panelAt(releasePanel) == selectedPanel_;
  endSelection(tapped ? "ended" : "cancelled", event.x, event.y, event.id);
}

// Walks from the oldest sample; the first one fixes the direction, and the walk stops after a sample
// against it or one older than the age limit.
double PanelScrollViewDecorator::flingSpeed(const TouchLog& log, const platform::TouchEvent& release) const {
  const double releaseAlong = along(release.x, release.y);
  std::vector<double> speeds;
  double direction = 0;
  for (auto it = log.rbegin(); it != log.rend(); ++it) {
    const double distance = releaseAlong - along(it->x, it->y);
    const double elapsed = release.time - it->time;
    // A sample from the release's own instant has no speed.
    if (distance == 0 || elapsed <= 0) continue;
    // Times are in ms, so this is units per second: 50 units in 100 ms give 500. Each sample is
    // measured against the release point, not against the next sample.
    speeds.push_back(distance * 1000 / elapsed);
    if (speeds.size() == 1) {
      direction = distance;
      continue;
    }
    // The sample that stops the walk has already been added and counts in the average. The first
    // sample skips this test, whatever its age.
    if ((distance > 0) != (direction > 0) || elapsed > kFlingSampleAgeMs) break;
  }
  if (speeds.empty()) return 0;
  return std::accumulate(speeds.begin(), speeds.end(), 0.0) / static_cast<double>(speeds.size());
}

// A positive speed (finger moving right or down) brings lower-numbered panels into view.
int PanelScrollViewDecorator::flingTarget(double speed, int releasePanel) const {
  // At least 1, which keeps the division below from dividing by zero.
  const int most = std::max(1, options_.maxPanelScroll);
  const double step = options_.absSpeedCeiling / most;
  // With a ceiling of 3000 and at most 3 panels, step is 1000: a speed of 2500 gives 2 panels, and
  // anything above 3000 gives 3.
  const auto panelsBeyond = [&](double absSpeed) {
    for (int k = 1; k <= most; ++k) {
      if (absSpeed <= k * step) return k - 1;
    }
    return most;
  };
  // Counted from the panel under the finger, and possibly outside the row; scrollToPanel() limits
  // it. Speeds up to one step settle on the nearest panel instead.
  if (speed > step) return releasePanel - panelsBeyond(speed);
  if (speed < -step) return releasePanel + panelsBeyond(-speed);
  return getCurrentPanelNum();
}

// Log and focus go together: a focus left behind would keep sending the background a touch that
// onTouch() ignores.
void PanelScrollViewDecorator::forgetTouch(int id) {
  touchLogs_.erase(id);
  platform::Runtime::current().input().releaseFocus(touchBackground_.get(), id);
}

void PanelScrollViewDecorator::forgetAllTouches() {
  while (!touchLogs_.empty()) forgetTouch(touchLogs_.begin()->first);
}

// Returns the panel's own answer, or false if it takes no taps; dragOutMoved() reads true as the
// panel taking over the touch. The touch id is passed on just with touchBehavior 2.
bool PanelScrollViewDecorator::deliver(const std::shared_ptr<platform::DisplayObject>& panel,
                                       const char* phase, double x, double y, int id) const {
  auto* handler = dynamic_cast<TapHandler*>(panel.get());
  if (!handler) return false;
  PanelTapEvent event{.x = x, .y = y, .phase = phase};
  if (options_.touchBehavior == 2) event.id = id;
  return handler->tapHandler(event);
}

// The selection is cleared before the panel hears of it, so a handler may start a new one at once.
void PanelScrollViewDecorator::endSelection(const char* phase, double x, double y, int id) {
  // The local pointer keeps the panel alive while its handler runs, even if the handler drops it
  // from the list.
  const auto panel = std::move(selectedPanel_);
  selectedPanel_.reset();
  deliver(panel, phase, x, y, id);
}

bool PanelScrollViewDecorator::insertPanelObj(const std::shared_ptr<platform::DisplayObject>& panel,
                                              InsertPanelOptions options) {
  if (!panel) return false;
  // Removing it first turns a repeated insert into a move and prevents duplicates. The position
  // counts in the shortened list: moving A to 3 in A, B, C gives B, C, A.
  std::erase(*panels_, panel);
  const int pos = std::clamp(options.pos, 1, panelCount() + 1);
  panels_->insert(panels_->begin() + (pos - 1), panel);
  layoutPanels();
  return true;
}

bool PanelScrollViewDecorator::removePanelObj(const std::shared_ptr<platform::DisplayObject>& panel) {
  if (!panel) return false;
  const auto found = std::find(panels_->rbegin(), panels_->rend(), panel);
  if (found == panels_->rend()) return false;
  // A reverse iterator's base() points one element further on, so std::next is needed to erase the
  // found panel and not its neighbour.
  panels_->erase(std::next(found).base());
  // The upper limit shrinks with the list: a limit of 5 for five panels becomes 4.
  --maxPanelIdx_;
  layoutPanels();
  return true;
}

void PanelScrollViewDecorator::deactivate() {
  // Must come before the flag is set, because arrowCommand() does nothing while deactivated.
  arrowCommand(ArrowCommand::hide);
  deactivated_ = true;
  const auto selected = touchLogs_.find(selectedTouch_);
  // Copied before forgetAllTouches() erases the log, so the cancelled event can still tell where
  // the finger was.
  const LoggedTouch at = selected != touchLogs_.end() ? selected->second.front() : LoggedTouch{};
  forgetAllTouches();
  scrollToPanel(getCurrentPanelNum());
  // Its touch is no longer followed, so nothing else would ever end the selection.
  if (selectedPanel_) endSelection("cancelled", at.x, at.y, selectedTouch_);
}

void PanelScrollViewDecorator::activate() {
  // Cleared first, or the arrow command below would be dropped.
  deactivated_ = false;
  arrowCommand(ArrowCommand::show);
}

// Listener and animation go first, so neither can act on the row while it is taken apart. A
// selected panel is dropped without a "cancelled" event.
void PanelScrollViewDecorator::clean() {
  KPUtil::logDebug("CMN_PanelScrollViewDecorator.clean()");
  touchBackground_->removeTouchListener(touchListener_);
  platform::transition::cancel(scrollAnimation_);
  // The arrows are null when showArrows was off.
  if (firstArrow_) firstArrow_->clean();
  if (lastArrow_) lastArrow_->clean();
  forgetAllTouches();
  selectedPanel_.reset();
  for (const auto& panel : *panels_) {
    // Groups get their own clean() so they can end what they run; other display objects are just
    // removed, and null entries are skipped.
    if (auto group = std::dynamic_pointer_cast<platform::Group>(panel)) {
      group->clean();
    } else if (panel) {
      panel->removeSelf();
    }
  }
  panels_->clear();
  row_->removeSelf();
  container_->removeSelf();
  Group::clean();
}

}  // namespace CMN
