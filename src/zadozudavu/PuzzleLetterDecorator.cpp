/*
 * Lets a finger carry a letter to its hole and moves it through a small set of play states.
 * touch() sends events to pickUp(), drag() and release(); a letter close enough to an active hole
 * goes through snapToHole() and arriveInHole() to rest on the board, otherwise settle() returns it
 * to free play. These steps share playState_, the animation handles and the hint timer, so a step
 * cancels the animation or timer it would clash with. Positions of letter and holes are compared
 * directly, so they must share one coordinate space.
 */
#include "zadozudavu/PuzzleLetterDecorator.h"

#include <algorithm>

#include "CMN/KPUtil/Geometry.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace zadozudavu {

std::string_view playStateName(PlayState state) {
  switch (state) {
    case PlayState::none:
      return "";
    case PlayState::inPlay:
      return "inPlay";
    case PlayState::focus:
      return "focus";
    case PlayState::snappingToHole:
      return "snappingToHole";
    case PlayState::dropDown:
      return "dropDown";
    case PlayState::placedOnBoard:
      return "placedOnBoard";
  }
  // Reached only for a value outside the enum. Leaving out a default case lets compilers warn when
  // a new state is not named above.
  return "";
}
namespace {

using CMN::KPUtil::logDebug;

constexpr double kFlashFadeMs = 150;
constexpr double kFlashDelayMs = 300;
constexpr double kFlashCycleMs = 4000;
constexpr double kTouchAreaAlpha = 0.004;  // invisible, yet it takes touches
// A letter this tall with actualHeight up to 3 has no descender.
constexpr int kPlainLetterHeight = 101;
constexpr int kPlainActualHeight = 3;

platform::Input& input() {
  return platform::Runtime::current().input();
}

}  // namespace

bool PuzzleLetterDecorator::decorate(const std::string& letter,
                                     std::vector<std::shared_ptr<PuzzleHoleDecorator>> holes,
                                     PuzzleLetterOptions options) {
  holes_ = std::move(holes);
  options_ = std::move(options);
  if (options_.createHintArrowObj) arrow_ = options_.createHintArrowObj();
  if (!LetterDecorator::decorate({.letter = letter,
                                  .color = options_.color,
                                  .letterScale = options_.letterScale,
                                  .phonicIdx = options_.phonicIdx})) {
    // The letter has no touch area or listener at this point and is not in play. A hint arrow
    // already made is kept for clean() to hand back.
    return false;
  }
  rotation = randomTilt();
  addTouchArea();
  playState_ = PlayState::inPlay;
  touchListener_ = addTouchListener([this](platform::TouchEvent& event) { return touch(event); });
  return true;
}

// Thin letters get a touch area a finger can hit; letters with descenders get one reaching lower.
void PuzzleLetterDecorator::addTouchArea() {
  const double margin = options_.minTouchMargin;
  const double width = std::max(letterWidth + 2 * margin, kMinTouchWidth);
  const bool plain = letterHeight == kPlainLetterHeight && letterActualHeight <= kPlainActualHeight;
  const double height = plain ? letterHeight + 2 * margin : letterHeight + kDescenderTouchExtra + margin;
  touchArea_ = platform::make<platform::Rect>(width, height);
  // For a letter of height L, extra E and margin M the lower-reaching area is L + E + M high and
  // centred at (E - M) / 2, so its top lies M above the letter and its bottom E below.
  touchArea_->y = plain ? 0 : (kDescenderTouchExtra - margin) * 0.5;
  touchArea_->setFillColor(0, 0, 0, kTouchAreaAlpha);
  insert(touchArea_);
}

int PuzzleLetterDecorator::randomTilt() const {
  // The cast drops the fraction: 7.9 gives whole degrees between -7 and 7.
  const int most = static_cast<int>(options_.randomRotation);
  return platform::randomInt(-most, most);
}

// Skips filled holes and spaces. Equal distances keep the earlier hole, and with no active hole
// the result holds a null hole, which callers must test before they use the distance.
PuzzleLetterDecorator::NearestHole PuzzleLetterDecorator::nearestHole() const {
  NearestHole nearest;
  for (const auto& hole : holes_) {
    if (!hole->isActive()) continue;
    const double distance = CMN::KPUtil::calcDistance(x, y, hole->x, hole->y);
    if (!nearest.hole || distance < nearest.distance) nearest = {hole, distance};
  }
  return nearest;
}

void PuzzleLetterDecorator::turnHintOn() {
  hintOn_ = true;
  updateHint();
}

void PuzzleLetterDecorator::updateHint() {
  if (!hintOn_ || holes_.empty()) return;
  for (const auto& hole : holes_) {
    if (hole->isActive()) hole->showHint();
  }
  const NearestHole nearest = nearestHole();
  if (!arrow_ || !nearest.hole) return;
  const auto polar = CMN::KPUtil::convertToPolarCoord(x, y, nearest.hole->x, nearest.hole->y);
  if (arrow_->isShowing()) {
    arrow_->moveArrowTo(x, y, polar.r, polar.angle);
  } else {
    arrow_->showArrow(x, y, polar.r, polar.angle);
  }
}

void PuzzleLetterDecorator::turnHintOff() {
  if (arrow_) arrow_->hideArrow();
  // Filled holes are included, since one may have been filled while the hint was on.
  for (const auto& hole : holes_) hole->hideHint();
  hintOn_ = false;
}

void PuzzleLetterDecorator::lift(double toY) {
  platform::transition::cancel(lift_);
  lift_ = platform::transition::to(shared_from_this(), {.y = toY, .rotation = 0, .time = kLiftMs});
}

void PuzzleLetterDecorator::settle() {
  // dropDown still counts as free in touch(), so a settling letter can be caught again. pickUp()
  // then cancels lift_, or this completion would turn its focus state back into inPlay.
  playState_ = PlayState::dropDown;
  stopCrazy();
  platform::transition::cancel(lift_);
  lift_ = platform::transition::to(
      shared_from_this(), {.xScale = letterScale(),
                           .yScale = letterScale(),
                           .rotation = double(randomTilt()),
                           .time = kLiftMs,
                           .onComplete = platform::guard(this, [this] { playState_ = PlayState::inPlay; })});
}

void PuzzleLetterDecorator::snapToHole(const std::shared_ptr<PuzzleHoleDecorator>& hole, int touchId) {
  logDebug("PuzzleLetterDecorator.snapToHole() " + getLetter());
  // From here on touch() passes no more events to drag() or release(), so a moving finger cannot
  // disturb the snap.
  playState_ = PlayState::snappingToHole;
  platform::transition::cancel(snap_);
  platform::transition::cancel(lift_);
  playAudio({"letter"});
  stopAllBodyMovements();
  if (touchArea_) touchArea_->removeSelf();
  touchArea_.reset();
  // touchId travels along because a snap begun in drag() still holds the focus, which
  // arriveInHole() releases.
  snap_ = platform::transition::to(
      shared_from_this(),
      {.x = hole->x,
       .y = hole->y,
       .xScale = letterScale(),
       .yScale = letterScale(),
       .rotation = 0,
       .time = kSnapMs,
       .transition = platform::easing::outExpo,
       .onComplete = platform::guard(this, [this, hole, touchId] { arriveInHole(hole, touchId); })});
}

void PuzzleLetterDecorator::arriveInHole(const std::shared_ptr<PuzzleHoleDecorator>& hole, int touchId) {
  input().releaseFocus(this, touchId);
  toBack();
  turnHintOff();
  platform::timer::cancel(hintTimer_);
  // Copied: filling a hole may complete the puzzle, whose callbacks may change the list.
  const auto holes = holes_;
  for (const auto& entry : holes) {
    if (entry == hole) entry->fillHole();
  }
  // The hole's own callback has run by now and saw snappingToHole; the letter's callback sees
  // placedOnBoard.
  playState_ = PlayState::placedOnBoard;
  if (options_.placedOnBoardCallbackFxn) options_.placedOnBoardCallbackFxn(*this);
}

bool PuzzleLetterDecorator::touch(platform::TouchEvent& event) {
  if (!touchEnabled_) return false;
  logDebug([&] {
    return "puzzleLetterObj:touch() - '" + getLetter() + "' " +
           std::string(platform::phaseName(event.phase)) + " at (" + CMN::KPUtil::numberText(event.x) + "," +
           CMN::KPUtil::numberText(event.y) + ")" + " playState " + std::string(playStateName(playState_));
  });
  // pickUp() and drag() convert coordinates through parent(), so a letter without one must stop
  // here.
  if (!parent()) return false;
  const bool free =
      playState_ == PlayState::inPlay || playState_ == PlayState::focus || playState_ == PlayState::dropDown;
  if (free) {
    if (event.phase == platform::TouchPhase::began) {
      pickUp(event);
    } else if (playState_ == PlayState::focus && event.phase == platform::TouchPhase::moved) {
      drag(event);
    } else if (playState_ == PlayState::focus) {
      release(event);
    }
  } else if (playState_ == PlayState::placedOnBoard && event.phase == platform::TouchPhase::began) {
    playAudio({"letter"});
  }
  return true;
}

void PuzzleLetterDecorator::pickUp(platform::TouchEvent& event) {
  input().setFocus(shared_from_this(), event.id);
  focusTouchId_ = event.id;
  playState_ = PlayState::focus;
  platform::transition::cancel(lift_);
  toFront();
  stopFloat();
  startCrazy();
  const platform::Point touch = parent()->contentToLocal(event.x, event.y);
  touchOffsetX_ = x - touch.x;
  // y grows downwards, so the letter's centre is kept at least kLeastLift above the finger. If the
  // centre was 5 below the finger the offset becomes -kLeastLift; a letter already higher than
  // that keeps its distance.
  touchOffsetY_ = std::min(y - touch.y, -kLeastLift);
  lift(touch.y + touchOffsetY_);
  if (options_.showHintImmediately || releaseCount_ >= kReleasesBeforeQuickHint) turnHintOn();
  platform::timer::cancel(hintTimer_);
  // Restarted at each pick-up, so a long hold turns the hint on even if neither condition above
  // did.
  hintTimer_ = platform::timer::performWithDelay(
      kHintDelayMs, std::function<void()>(platform::guard(this, [this] { turnHintOn(); })));
  playAudio({"phonic"}, -1);
  if (options_.touchCallbackFxn) options_.touchCallbackFxn(event);
}

// The finger takes over from the lift at once, so the letter never lags behind it.
void PuzzleLetterDecorator::drag(platform::TouchEvent& event) {
  // Measured from where the letter stands now, before this event moves it.
  const NearestHole nearest = nearestHole();
  if (nearest.hole && nearest.distance < kSnapDistance) {
    snapToHole(nearest.hole, event.id);
  } else {
    platform::transition::cancel(lift_);
    rotation = 0;
    const platform::Point touch = parent()->contentToLocal(event.x, event.y);
    double toX = touch.x + touchOffsetX_, toY = touch.y + touchOffsetY_;
    if (const auto& edge = options_.puzzleBoundary) {
      // letterWidth and letterHeight are unscaled, hence the factor. A letter 80 by 100 at scale
      // 0.5, in a boundary from (0, 0) to (480, 320), keeps x within 20 to 460 and y within 20 to
      // 305.
      const double s = letterScale();
      const double boundX = CMN::KPUtil::boundNumber(toX, edge->left + letterWidth * 0.5 * s,
                                                     edge->right - letterWidth * 0.5 * s);
      const double boundY = CMN::KPUtil::boundNumber(toY, edge->top + letterHeight * 0.4 * s,
                                                     edge->bottom - letterHeight * 0.3 * s);
      if (boundX != toX || boundY != toY) {
        // Taking the limit into the offset lets the letter follow as soon as the finger turns
        // back. With a limit of 460, a finger at 490 and offset 0 gives a new offset of -30, so
        // moving back to 480 puts the letter at 450.
        touchOffsetX_ = boundX - touch.x;
        touchOffsetY_ = boundY - touch.y;
        toX = boundX;
        toY = boundY;
      }
    }
    x = toX;
    y = toY;
    updateHint();
  }
  if (options_.touchCallbackFxn) options_.touchCallbackFxn(event);
}

void PuzzleLetterDecorator::release(platform::TouchEvent& event) {
  input().releaseFocus(this, event.id);
  ++releaseCount_;
  turnHintOff();
  platform::timer::cancel(hintTimer_);
  // Has to come before the snap, whose "letter" sound it would otherwise cut off.
  stopAudio();
  const NearestHole nearest = nearestHole();
  if (nearest.hole && nearest.distance < kSnapDistance) {
    snapToHole(nearest.hole, event.id);
  } else {
    settle();
  }
  if (options_.touchCallbackFxn) options_.touchCallbackFxn(event);
}

// Ends a drag without an event, using the touch id saved by pickUp(). Unlike release() it does not
// count towards the quicker hint, does not snap and does not call back.
void PuzzleLetterDecorator::letGo() {
  input().releaseFocus(this, focusTouchId_);
  turnHintOff();
  platform::timer::cancel(hintTimer_);
  stopAudio();
  settle();
}

void PuzzleLetterDecorator::respondToTouch(bool enable) {
  if (enable) {
    touchEnabled_ = true;
  } else if (touchEnabled_) {
    // touch() now rejects everything, including the end of a touch in progress, so a held letter
    // has to be let go here.
    touchEnabled_ = false;
    if (playState_ == PlayState::focus) letGo();
  }
}

void PuzzleLetterDecorator::show() {
  platform::transition::cancel(hideFade_);
  alpha = 1;
}

void PuzzleLetterDecorator::hide(HideOptions options) {
  platform::transition::cancel(hideFade_);
  // A running flash would keep changing alpha and bring the letter back.
  cancelFlash();
  stopAllBodyMovements();
  stopAllEyeMovements();
  if (options.transitionTime) {
    hideFade_ = platform::transition::to(shared_from_this(), {.alpha = 0, .time = *options.transitionTime});
  } else {
    alpha = 0;
  }
}

void PuzzleLetterDecorator::startFlash(FlashOptions options) {
  cancelFlash();
  if (options.fadeOut) {
    flash_ = platform::transition::to(
        shared_from_this(),
        {.alpha = 0, .time = kFlashFadeMs, .onComplete = platform::guard(this, [this] { flashCycle(); })});
    return;
  }
  alpha = 0;
  flashCycle();
}

// The there-and-back curve ends on its far value; the cycle puts the letter back at 0 before it is
// drawn.
void PuzzleLetterDecorator::flashCycle() {
  // One round takes 300 + 4000 = 4300 ms, and each completion starts the next until cancelFlash().
  flash_ = platform::transition::to(shared_from_this(), {.alpha = 1,
                                                         .time = kFlashCycleMs,
                                                         .delay = kFlashDelayMs,
                                                         .transition = platform::easing::continuousLoop,
                                                         .onComplete = platform::guard(this, [this] {
                                                           alpha = 0;
                                                           flashCycle();
                                                         })});
}

void PuzzleLetterDecorator::cancelFlash() {
  platform::transition::cancel(flash_);
}

void PuzzleLetterDecorator::stopFlash() {
  cancelFlash();
  alpha = 1;
}

void PuzzleLetterDecorator::clean() {
  if (!isCleaned()) logDebug("PuzzleLetterDecorator:clean()");
  platform::timer::cancel(hintTimer_);
  platform::transition::cancel(lift_);
  platform::transition::cancel(snap_);
  platform::transition::cancel(hideFade_);
  cancelFlash();
  if (arrow_ && options_.destroyHintArrowObj) options_.destroyHintArrowObj(arrow_);
  // Emptied so that a second clean() does not hand the same arrow back twice.
  arrow_.reset();
  removeTouchListener(touchListener_);
  LetterDecorator::clean();
}

}  // namespace zadozudavu
