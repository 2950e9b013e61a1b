/*
 * Decides when a gated button may act: after a hold, three quick taps, a swipe or a plain tap. The
 * base class supplies the message, its fading, the press animation and passGate, while the derived
 * classes decide from touches or a timer when to call it. A message is built invisible, faded in
 * by show and out by hide, and clean stops whatever is still running. Passing lets the gate drop
 * the challenge during the call, so passGate is the last thing a challenge does.
 */
#include "CMN/ParentCheckChallenge.h"

#include <algorithm>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/Text.h"
#include "platform/motion/Easing.h"

namespace CMN {
namespace {

constexpr const char* kBackgroundImage = "CMN/cmn_images/CMN_Btn_ParentCheckBg.png";
// Added once to the label's size, not per side: a label 100 wide gets a picture 115 wide.
constexpr double kBackgroundPadWidth = 15;
constexpr double kBackgroundPadHeight = 6;
constexpr double kFadeInMs = 25;
constexpr double kFadeOutMs = 200;
// Counted from the release, so an unmet hold or swipe message stays for 500 ms and has faded after
// 700.
constexpr double kFadeOutDelayMs = 500;
constexpr double kPressedScale = 0.95;
constexpr double kPressMs = 20;

constexpr double kHoldMs = 2500;  // the message asks for 3 seconds
constexpr std::size_t kTapsNeeded = 3;
constexpr double kTapWindowMs = 2500;
// Quick taps keep the message up between them.
constexpr double kTapFadeOutDelayMs = 600;
constexpr double kSwipeDistanceFactor = 0.7;
constexpr double kMinSwipeDistance = 30;
constexpr double kSwipeStretch = 0.2;
constexpr double kSpringBackMs = 50;

// A cancelled touch counts as a release too, otherwise an interrupted press would leave the button
// shrunk or stretched.
bool isRelease(const platform::TouchEvent& event) {
  return event.phase == platform::TouchPhase::ended || event.phase == platform::TouchPhase::cancelled;
}

KPUtil::LocalizedString localized(const std::string& english, const std::string& key,
                                  std::map<std::string, std::string> replacements = {}) {
  return KPUtil::getLocalizedString(
      english, key,
      {.replacements = std::move(replacements),
       .defaultFont = globals().kMarketingTextFont.value_or(platform::kSystemFont)});
}

// Passes once the finger has stayed down for the hold time, wherever it moves.
class HoldChallenge : public ParentCheckChallenge {
 public:
  explicit HoldChallenge(ChallengeSetting setting) {
    setup(std::move(setting));
    const auto text = localized("hold for 3 seconds", "parentCheck_btnHoldMsg");
    makeFace(text.text, text.font, 15 * text.fontScale);
  }
  // Touches only animate the button here; the timer started in show is what passes the gate.
  void btnTapped(const platform::TouchEvent& event) override {
    if (event.phase == platform::TouchPhase::began) pressButton(true);
    if (isRelease(event)) pressButton(false);
  }
  void show() override {
    // Each touch starts its own full 2500 ms, with the timer of an earlier touch cancelled first.
    reset();
    fadeIn();
    holdTimer_ = platform::timer::performWithDelay(
        kHoldMs, std::function<void()>(platform::guard(this, [this] { passGate(); })));
  }
  void hide() override {
    // Cancelling the timer is what makes an early release fail. Without it, letting go after 1000
    // ms would still pass the gate 1500 ms later.
    reset();
    fadeOut(kFadeOutDelayMs);
  }
  void clean() override {
    platform::timer::cancel(holdTimer_);
    ParentCheckChallenge::clean();
  }

 private:
  void reset() {
    platform::transition::cancel(fade_);
    platform::timer::cancel(holdTimer_);
    passed_ = false;
  }
  platform::TimerHandle holdTimer_;
};

// Passes on the third of three touches that began within the tap window; the window slides over
// the last three touches, across the releases between them.
class TapChallenge : public ParentCheckChallenge {
 public:
  explicit TapChallenge(ChallengeSetting setting) {
    setup(std::move(setting));
    const auto text = localized("tap 3 times", "parentCheck_btnTapMsg");
    makeFace(text.text, text.font, 15 * text.fontScale);
  }
  // Only the start of a touch counts. Touches at 0, 1500 and 3000 ms span 3000, so the first is
  // dropped; a fourth at 3900 leaves 1500 to 3900, a span of 2400, and passes. A span of exactly
  // 2500 does not.
  void btnTapped(const platform::TouchEvent& event) override {
    if (isRelease(event)) pressButton(false);
    if (event.phase != platform::TouchPhase::began) return;
    pressButton(true);
    tapTimes_.push_back(platform::Runtime::current().now());
    if (tapTimes_.size() < kTapsNeeded) return;
    if (tapTimes_.back() - tapTimes_.front() < kTapWindowMs) {
      passGate();
      return;
    }
    // Dropping the oldest keeps two times at most between touches, so the next touch is again
    // judged as the third.
    tapTimes_.erase(tapTimes_.begin());
  }
  // The tap times are kept, as hide runs after each release and the count has to go on with the
  // next touch.
  void hide() override { fadeOut(kTapFadeOutDelayMs); }

 private:
  std::vector<double> tapTimes_;
};

// Passes once the finger has moved further than the swipe distance in the swipe direction; the
// button stretches along the way.
class SwipeChallenge : public ParentCheckChallenge {
 public:
  explicit SwipeChallenge(ChallengeSetting setting) {
    setup(std::move(setting));
    // The direction word is localized first, then used twice: in the English text and as the
    // replacement for the placeholder in the localized message.
    const std::string direction = setting_.swipeUp ? localized("up", "parentCheck_swipeUp").text
                                                   : localized("down", "parentCheck_swipeDown").text;
    const auto text = localized("swipe " + direction + " on button", "parentCheck_btnSwipeMsg",
                                {{"_swipeDirection_", direction}});
    makeFace(text.text, text.font, 13 * text.fontScale);
  }
  void btnTapped(const platform::TouchEvent& event) override {
    auto& button = *setting_.button;
    if (isRelease(event)) {
      platform::transition::cancel(buttonScale_);
      buttonScale_ = platform::transition::to(
          setting_.button,
          {.xScale = 1, .yScale = 1, .time = kSpringBackMs, .transition = platform::easing::outQuad});
      return;
    }
    if (event.phase != platform::TouchPhase::moved) return;
    // Travel is positive in the wanted direction: swiping up from y 300 to 260 gives 40. The
    // distance grows with the button, so a height of 100 needs more than 70, while a height of 30
    // would give 21 and is raised to 30.
    const double travel = (event.y - event.yStart) * (setting_.swipeUp ? -1 : 1);
    const double distance = std::max(kSwipeDistanceFactor * button.height(), kMinSwipeDistance);
    if (travel > distance) {
      platform::transition::cancel(buttonScale_);
      // Set at once rather than animated, because the gate starts no scale transition after a
      // swipe.
      button.xScale = button.yScale = 1;
      passGate();
    } else if (travel > 0) {
      // Halfway along, r is 0.5 and the button is 1.1 times as high and 0.9 times as wide. The
      // stretch stays within a fifth, as r cannot exceed 1 here.
      const double r = travel / distance;
      button.yScale = 1 + kSwipeStretch * r;
      button.xScale = 1 - kSwipeStretch * r;
    }
  }
  void clean() override {
    KPUtil::logDebug("ParentCheckButtonDecorater.swipeMsgObj.clean()");
    ParentCheckChallenge::clean();
  }
};

// A plain tap: no message, and the gate passes when a touch ends.
class BypassChallenge : public ParentCheckChallenge {
 public:
  explicit BypassChallenge(ChallengeSetting setting) { setup(std::move(setting)); }
  void btnTapped(const platform::TouchEvent& event) override {
    if (event.phase == platform::TouchPhase::began) pressButton(true);
    if (!isRelease(event)) return;
    pressButton(false);
    // A cancelled touch restores the button but does not pass.
    if (event.phase == platform::TouchPhase::ended) passGate();
  }
};

}  // namespace

ParentCheckKind parentCheckKindOf(int choice) {
  if (choice == 1) return ParentCheckKind::hold;
  if (choice == 2) return ParentCheckKind::tap;
  return ParentCheckKind::swipe;
}

void ParentCheckChallenge::setup(ChallengeSetting setting) {
  setting_ = std::move(setting);
  // Invisible until fadeIn, which gives the gate time to insert and place the message.
  alpha = 0;
}

void ParentCheckChallenge::makeFace(const std::string& text, const std::string& font, double size) {
  auto label = platform::newText({.text = text, .font = font, .fontSize = size});
  label->setFillColor(0, 0, 0);
  // The picture is sized from the label, so the label is made first, but it is inserted first to
  // lie beneath the text. If it cannot be loaded, the text is shown alone.
  if (auto background = platform::newImageRect(kBackgroundImage, platform::Directory::resource,
                                               label->width() + kBackgroundPadWidth,
                                               label->height() + kBackgroundPadHeight)) {
    insert(background);
  } else {
    KPUtil::logError("ParentCheckButtonDecorator can't load image " + std::string(kBackgroundImage));
  }
  insert(label);
}

void ParentCheckChallenge::show() {
  fadeIn();
}

void ParentCheckChallenge::hide() {
  fadeOut(kFadeOutDelayMs);
}

void ParentCheckChallenge::fadeIn() {
  // Also cancels a fade-out still waiting for its delay, which keeps the message up between quick
  // taps. Needs a shared owner because of shared_from_this, so a constructor cannot call it.
  platform::transition::cancel(fade_);
  fade_ = platform::transition::to(shared_from_this(), {.alpha = 1, .time = kFadeInMs});
}

void ParentCheckChallenge::fadeOut(double delayMs) {
  platform::transition::cancel(fade_);
  fade_ = platform::transition::to(shared_from_this(), {.alpha = 0, .time = kFadeOutMs, .delay = delayMs});
}

void ParentCheckChallenge::pressButton(bool down) {
  // Press and release share one handle, so a quick release replaces the press animation instead of
  // competing with it.
  platform::transition::cancel(buttonScale_);
  const double scale = down ? kPressedScale : 1;
  buttonScale_ =
      platform::transition::to(setting_.button, {.xScale = scale, .yScale = scale, .time = kPressMs});
}

void ParentCheckChallenge::passGate() {
  // The flag is set even when there is no callback to run.
  passed_ = true;
  // The gate drops this message as it passes.
  auto self = shared_from_this();
  if (auto pass = setting_.pass) pass();
}

void ParentCheckChallenge::clean() {
  platform::transition::cancel(fade_);
  // This stops the button at whatever scale it has reached; restoring it is left to the gate.
  platform::transition::cancel(buttonScale_);
  Group::clean();
}

std::shared_ptr<ParentCheckChallenge> newParentCheckChallenge(ParentCheckKind kind,
                                                              ChallengeSetting setting) {
  switch (kind) {
    case ParentCheckKind::hold:
      return platform::make<HoldChallenge>(std::move(setting));
    case ParentCheckKind::tap:
      return platform::make<TapChallenge>(std::move(setting));
    case ParentCheckKind::swipe:
      return platform::make<SwipeChallenge>(std::move(setting));
    // Bypass leaves the switch for the return below, so every path yields a challenge.
    case ParentCheckKind::bypass:
      break;
  }
  return platform::make<BypassChallenge>(std::move(setting));
}

}  // namespace CMN
