/*
 * Builds a track picture with a label and a knob, and turns a drag of that knob into one
 * confirmation. decorate comes first, as it works out the two ends of travel and creates the knob.
 * Touches then place the knob between those ends; at the goal complete_ shuts out further touches,
 * a sound plays and its completion runs the callback, while a lift elsewhere slides the knob back.
 * reset uses that same slide and opens the control again.
 */
#include "CMN/SliderDecorator.h"

#include <algorithm>
#include <cmath>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace CMN {
namespace {

constexpr const char* kSoundFile = "CMN/cmn_audio/SFX_Apple_Slider.wav";
constexpr double kFullReturnMs = 150;
// Replaces the caller's width on Android before the length check, so there a knob of 44 needs a
// margin below 28.
constexpr double kAndroidWidth = 100;

}  // namespace

bool SliderDecorator::decorate(std::optional<double> x, std::optional<double> y, double width,
                               const std::string& labelText, double fontSize, std::function<void()> callback,
                               SliderOptions options) {
  options_ = std::move(options);
  callback_ = std::move(callback);
  const bool onAndroid = globals().kIsOnAndroid.value_or(false);
  width_ = onAndroid ? kAndroidWidth : width;
  const double knobLength = options_.sliderBtnLength;
  // A knob of no length could never leave its start.
  if (width_ - 2 * options_.sliderMargin <= knobLength || knobLength <= 0) {
    KPUtil::logError(
        "SliderDecorator.decorate: sliderWidth-2*sliderMargin must be bigger than sliderBtnLength of " +
        KPUtil::numberText(knobLength));
    return false;
  }
  reversed_ = options_.isReversed.value_or(onAndroid);
  rotated_ = options_.isRotated;
  // Positions are those of the knob's centre, measured from the slider's centre: width 200, knob
  // 44 and margin 0 give ends at -78 and 78.
  farEnd_ = (width_ - knobLength - options_.sliderMargin) / 2;
  nearEnd_ = -farEnd_;
  // Turning the slider upright swaps the starting end: unreversed it starts at the negative end of
  // x when level, but at the positive end of y when upright.
  start_ = reversed_ != rotated_ ? farEnd_ : nearEnd_;
  goal_ = start_ == farEnd_ ? nearEnd_ : farEnd_;
  buildTrack(labelText, fontSize);
  buildKnob();
  if (!track_ || !knob_) return false;
  sound_ = platform::audio().loadSound(kSoundFile);
  if (x) this->x = *x;
  if (y) this->y = *y;
  return true;
}

void SliderDecorator::buildTrack(const std::string& labelText, double fontSize) {
  auto background = platform::newImageRect(options_.bgImag, width_, options_.sliderHeight);
  if (!background) {
    KPUtil::logError("SliderDecorator.decorate: can't load the track image " + options_.bgImag);
    return;
  }
  track_ = platform::newGroup();
  track_->insert(background);
  const KPUtil::LocalizedString text = KPUtil::getLocalizedString(labelText);
  label_ = platform::make<platform::Text>(
      platform::TextOptions{.text = text.text, .font = text.font, .fontSize = fontSize * text.fontScale});
  const platform::Color& c = options_.sliderTextColor;
  label_->setFillColor(c.r, c.g, c.b, c.a);
  // The label sits clear of the knob at its start.
  label_->x = (reversed_ ? -1 : 1) * options_.sliderBtnLength / 2;
  track_->insert(label_);
  if (rotated_) track_->rotation = -90;
  insert(track_);
}

void SliderDecorator::buildKnob() {
  const double length = options_.sliderBtnLength;
  knob_ = platform::newImageRect(options_.btnImag, length, length);
  if (!knob_) {
    KPUtil::logError("SliderDecorator.decorate: can't load the knob image " + options_.btnImag);
    return;
  }
  if (rotated_) knob_->rotation = -90;
  if (reversed_) knob_->xScale = -1;
  moveKnob(start_);
  // The knob is a child of the slider and not of the track, so its position is in the slider's own
  // axes even when the track is turned.
  knob_->addTouchListener(platform::guard(this, [this](platform::TouchEvent& e) { return onKnobTouch(e); }));
  insert(knob_);
}

bool SliderDecorator::onKnobTouch(platform::TouchEvent& event) {
  if (complete_) return true;
  auto& input = platform::Runtime::current().input();
  switch (event.phase) {
    case platform::TouchPhase::began:
      input.setFocus(knob_, event.id);
      // A knob caught on its way home must stop there, or the slide would go on moving it under
      // the finger.
      platform::transition::cancel(homeSlide_);
      break;
    case platform::TouchPhase::moved:
      moveKnob(touchPosition(event));
      // Comparing doubles with == works because the clamp in touchPosition returns the end itself,
      // and goal_ is a copy of one of the ends.
      if (knobPosition() == goal_) {
        input.releaseFocus(knob_.get(), event.id);
        complete();
      }
      break;
    case platform::TouchPhase::ended:
    case platform::TouchPhase::cancelled:
      input.releaseFocus(knob_.get(), event.id);
      // The lift is judged by its own position, so a quick drag whose last move fell short of the
      // goal still confirms when the finger leaves beyond it.
      if (touchPosition(event) == goal_) {
        moveKnob(goal_);
        complete();
      } else {
        slideHome();
      }
      break;
  }
  return true;
}

double SliderDecorator::touchPosition(const platform::TouchEvent& event) const {
  // The knob's centre goes straight to the finger, with no allowance for where the knob was
  // grabbed; a finger past an end counts as at that end.
  const platform::Point p = contentToLocal(event.x, event.y);
  return std::clamp(rotated_ ? p.y : p.x, nearEnd_, farEnd_);
}

void SliderDecorator::moveKnob(double position) {
  (rotated_ ? knob_->y : knob_->x) = position;
  const double travelled = std::abs(position - start_);
  // The label fades over one knob length of travel: with a knob of 44 it has alpha 0.75 after 11
  // and is gone from 44 on.
  label_->alpha = KPUtil::boundNumber(1 - travelled / options_.sliderBtnLength, 0, 1);
}

void SliderDecorator::complete() {
  complete_ = true;
  platform::transition::cancel(homeSlide_);
  const auto done = platform::guard(this, [this](const platform::AudioCompletion& c) {
    if (!channel_.isMine(c)) return;
    channel_.markFree();
    // The copy keeps the function alive while it runs, even if it cleans this slider or decorates
    // it anew.
    if (auto callback = callback_) callback();
  });
  if (channel_.play(sound_, 0, done)) return;
  // Without its sound the slider still confirms, on the next turn as it would after a sound.
  platform::Runtime::current().post(platform::guard(this, [this] {
    if (auto callback = callback_) callback();
  }));
}

void SliderDecorator::slideHome() {
  complete_ = false;
  channel_.stop();
  platform::transition::cancel(homeSlide_);
  // Speed is the same from any place: with ends at -78 and 78, a knob let go at 0 has half the way
  // to go and takes 75 ms.
  const double time = std::abs(knobPosition() - start_) / (farEnd_ - nearEnd_) * kFullReturnMs;
  // The transition moves the knob without moveKnob, so the label keeps its faded alpha during the
  // slide and returns in full at the end.
  platform::TransitionParams params{.time = time,
                                    .onComplete = platform::guard(this, [this] { label_->alpha = 1; })};
  (rotated_ ? params.y : params.x) = start_;
  homeSlide_ = platform::transition::to(knob_, std::move(params));
}

void SliderDecorator::reset() {
  if (knob_) slideHome();
}

void SliderDecorator::fadeTo(double alphaValue, double timeMs) {
  // An earlier fade still running would keep writing alpha against the new value.
  platform::transition::cancel(fade_);
  if (timeMs <= 0) {
    alpha = alphaValue;
    return;
  }
  fade_ = platform::transition::to(shared_from_this(), {.alpha = alphaValue, .time = timeMs});
}

void SliderDecorator::clean() {
  platform::transition::cancel(homeSlide_);
  platform::transition::cancel(fade_);
  channel_.stop();
  if (knob_) knob_->removeTouchListeners();
  platform::audio().dispose(sound_);
  sound_ = {};
  Group::clean();
}

}  // namespace CMN
