/*
 * Holds back a button's action until a challenge is met. The touch listener set in decorate hands
 * each touch to the current challenge, which calls back into pass once its rule is satisfied, and
 * pass runs the action. A challenge is made on the first touch, kept across failed attempts and
 * dropped on passing, so the next touch begins with a fresh one. Touch focus is taken when a touch
 * begins and given back when it ends or in clean, after which the gate ignores touches.
 */
#include "CMN/ParentCheckButtonDecorator.h"

#include "CMN/KPUtil/Log.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace CMN {

namespace {
// The grey of a held face, as the selector's feedback button has it.
constexpr double kHeldGrey = 0.3922;
}  // namespace

// Without a background this does nothing, so a face whose picture is missing can still be pressed
// and released.
void DarkeningFace::tint(bool pressed) {
  const double grey = pressed ? kHeldGrey : 1;
  if (background_) background_->setFillColor(grey, grey, grey);
}

void DarkeningFace::setBackground(std::shared_ptr<platform::Image> background) {
  background_ = std::move(background);
  if (background_) insert(background_);
}
namespace {

constexpr double kMsgGapBeside = 3;
constexpr double kMsgGapAcross = 4;
constexpr double kReleaseMs = 20;

}  // namespace

// The kind is settled here once, so each challenge this gate makes follows the same rule. Unless
// the check is bypassed, a random number is drawn even when a choice is given, because value_or
// evaluates its argument first.
void ParentCheckButtonDecorator::decorate(std::shared_ptr<platform::DisplayObject> button,
                                          std::function<void()> onPassed, ParentCheckOptions options) {
  if (!button) {
    KPUtil::logError("ParentCheckButtonDecorator.decorate() without a button");
    return;
  }
  button_ = std::move(button);
  onPassed_ = std::move(onPassed);
  options_ = std::move(options);
  kind_ = options_.byPassParentCheck
              ? ParentCheckKind::bypass
              : parentCheckKindOf(options_.parentCheckChoice.value_or(platform::randomInt(1, 3)));
  insert(button_);
  touchListener_ = button_->addTouchListener(
      platform::guard(this, [this](platform::TouchEvent& e) { return onTouch(e); }));
}

// The caller's callback runs last, after the challenge has dealt with the touch and possibly
// passed the gate. Moves that follow a pass find no challenge and go only to that callback.
bool ParentCheckButtonDecorator::onTouch(platform::TouchEvent& event) {
  if (!button_) return true;
  switch (event.phase) {
    case platform::TouchPhase::began:
      touchBegan(event);
      break;
    case platform::TouchPhase::moved:
      if (challenge_) challenge_->btnTapped(event);
      break;
    case platform::TouchPhase::ended:
    case platform::TouchPhase::cancelled:
      touchEnded(event);
      break;
  }
  if (auto callback = options_.parentCheckTouchCallbackFxn) callback(event);
  return true;
}

void ParentCheckButtonDecorator::touchBegan(const platform::TouchEvent& event) {
  platform::Runtime::current().input().setFocus(button_, event.id);
  heldTouch_ = event.id;
  tint(true);
  // An unmet challenge is reused, since it carries state between touches: three taps could never
  // add up if each touch made a new one. It must exist before placeAtTouch, which dereferences it.
  if (!challenge_) makeChallenge();
  if (options_.checkMsgRelativeToTouch) placeAtTouch(event);
  KPUtil::logEvent("ParentCheckButton - touched");
  // Showing or handling the touch may pass the gate, which drops the message.
  auto challenge = challenge_;
  challenge->show();
  challenge->btnTapped(event);
}

void ParentCheckButtonDecorator::touchEnded(const platform::TouchEvent& event) {
  platform::Runtime::current().input().releaseFocus(button_.get(), event.id);
  heldTouch_.reset();
  tint(false);
  // The release goes to the challenge before the check below because a bypass passes on it. pass
  // empties challenge_, so only an unmet challenge is hidden.
  if (challenge_) challenge_->btnTapped(event);
  if (challenge_ && !challenge_->isParentCheckPassed()) {
    KPUtil::logEvent("ParentCheckButton - parent check failed");
    challenge_->hide();
  }
}

void ParentCheckButtonDecorator::makeChallenge() {
  const bool up = options_.swipeDirection != "down";
  challenge_ = newParentCheckChallenge(
      kind_, {.button = button_, .swipeUp = up, .pass = platform::guard(this, [this] { pass(); })});
  const double d = up ? -1 : 1;
  const double h = options_.checkMsgLocation == "right" ? 1 : -1;
  // Measured from the button's position. With a button 80 wide at x 0 and a message 120 wide on
  // the right, x becomes 40 + 60 + 3 = 103. Swiping up with a message 26 high puts it 13 + 4 = 17
  // above the button's y.
  challenge_->y = button_->y + d * (challenge_->height() * 0.5 + kMsgGapAcross);
  challenge_->x = button_->x + h * (button_->width() * 0.5 + challenge_->width() * 0.5 + kMsgGapBeside);
  insert(challenge_);
}

void ParentCheckButtonDecorator::placeAtTouch(const platform::TouchEvent& event) {
  const double d = options_.swipeDirection == "down" ? 1 : -1;
  // Touches come in content coordinates, while the message is positioned inside this group.
  const platform::Point at = contentToLocal(event.x, event.y);
  challenge_->x = at.x + options_.checkMsgRelativeToTouch->deltaX;
  challenge_->y = at.y - d * button_->height() * 0.5 + options_.checkMsgRelativeToTouch->deltaY;
}

void ParentCheckButtonDecorator::pass() {
  KPUtil::logEvent("ParentCheckButton - parent check passed");
  // Emptying the member first lets the action, or a later touch, find the gate without a
  // challenge. The action comes last because it may clean this gate.
  auto challenge = std::move(challenge_);
  challenge->hide();
  challenge->clean();
  tint(false);
  // A hold or a tap passes with the finger still down, and its release no longer reaches the message.
  if (kind_ != ParentCheckKind::swipe) {
    // A swipe has already put the scale back to 1 itself. For the other kinds, cleaning the
    // challenge has just cancelled its scale transition, which could leave the button shrunk.
    platform::transition::cancel(releaseScale_);
    releaseScale_ = platform::transition::to(button_, {.xScale = 1, .yScale = 1, .time = kReleaseMs});
  }
  if (auto onPassed = onPassed_) onPassed();
}

void ParentCheckButtonDecorator::tint(bool pressed) {
  // A button that does not derive from Tintable keeps its look.
  if (auto* tintable = dynamic_cast<Tintable*>(button_.get())) tintable->tint(pressed);
}

void ParentCheckButtonDecorator::clean() {
  KPUtil::logDebug("ParentCheckButtonDecorator.clean()");
  // The button doubles as the sign of being decorated, so a second clean, or one without a button,
  // returns here.
  if (!button_) return;
  if (heldTouch_) platform::Runtime::current().input().releaseFocus(button_.get(), *heldTouch_);
  button_->removeTouchListener(touchListener_);
  // A message left running could still pass the gate after its owner is gone.
  if (auto challenge = std::move(challenge_)) challenge->clean();
  platform::transition::cancel(releaseScale_);
  if (auto group = std::dynamic_pointer_cast<platform::Group>(button_)) group->clean();
  button_.reset();
  Group::clean();
}

}  // namespace CMN
