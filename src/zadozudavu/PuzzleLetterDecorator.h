#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/PaintedObject.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "zadozudavu/HintArrowDecorator.h"
#include "zadozudavu/LetterDecorator.h"
#include "zadozudavu/PuzzleHoleDecorator.h"

namespace zadozudavu {

// In the coordinates of the letter's parent.
struct PuzzleBoundary {
  double left = 0, right = 0, top = 0, bottom = 0;
};

class PuzzleLetterDecorator;

// Where a puzzle letter is in its play; none before it is decorated.
enum class PlayState { none, inPlay, focus, snappingToHole, dropDown, placedOnBoard };
// The name the log lines use: "inPlay", "focus", ...; empty for none.
std::string_view playStateName(PlayState state);

struct PuzzleLetterOptions {
  // Called once at decoration; the arrow it returns is handed back to destroyHintArrowObj in clean.
  std::function<std::shared_ptr<HintArrowDecorator>()> createHintArrowObj;
  std::function<void(const std::shared_ptr<HintArrowDecorator>&)> destroyHintArrowObj;
  double letterScale = 1;
  double randomRotation = 0;  // largest random tilt, degrees
  // After the letter has handled a touch; the event's target is the letter.
  std::function<void(platform::TouchEvent&)> touchCallbackFxn;
  std::function<void(PuzzleLetterDecorator&)> placedOnBoardCallbackFxn;
  bool showHintImmediately = false;
  std::optional<PuzzleBoundary> puzzleBoundary;
  std::optional<platform::Color> color;
  int phonicIdx = 1;
  double minTouchMargin = 0;
};

struct HideOptions {
  std::optional<double> transitionTime;  // ms; absent hides at once
};

struct FlashOptions {
  bool fadeOut = false;
};

// A letter creature that the child drags into a matching hole of the word. While held it repeats
// its phonic sound and, after a while, hints at the nearest hole it can fill.
class PuzzleLetterDecorator : public LetterDecorator {
 public:
  static constexpr double kMinTouchWidth = 50;
  static constexpr double kDescenderTouchExtra = 20;
  static constexpr double kLeastLift = 35;
  static constexpr int kReleasesBeforeQuickHint = 2;
  static constexpr double kHintDelayMs = 6000;
  static constexpr double kSnapDistance = 40;
  static constexpr double kLiftMs = 50;
  static constexpr double kSnapMs = 200;
  static constexpr double kNoHoleDistance = 10000;

  // `holes` are the holes this letter may fill: every hole of the word with the same letter.
  bool decorate(const std::string& letter, std::vector<std::shared_ptr<PuzzleHoleDecorator>> holes,
                PuzzleLetterOptions options = {});

  PlayState playState() const { return playState_; }

  void setRandomRotation(double degrees) { options_.randomRotation = degrees; }
  void show();
  void hide(HideOptions options = {});
  bool isShown() const { return alpha > 0.99; }
  void startFlash(FlashOptions options = {});
  void stopFlash();
  bool getIsPlacedOnBoard() const { return playState_ == PlayState::placedOnBoard; }
  void setTouchCallbackFxn(std::function<void(platform::TouchEvent&)> fxn) {
    options_.touchCallbackFxn = std::move(fxn);
  }
  void setPlacedOnBoardCallbackFxn(std::function<void(PuzzleLetterDecorator&)> fxn) {
    options_.placedOnBoardCallbackFxn = std::move(fxn);
  }
  void respondToTouch(bool enable);
  bool touch(platform::TouchEvent& event);
  void clean() override;

  const std::vector<std::shared_ptr<PuzzleHoleDecorator>>& holes() const { return holes_; }
  const std::shared_ptr<HintArrowDecorator>& hintArrow() const { return arrow_; }
  bool isHintOn() const { return hintOn_; }

 private:
  struct NearestHole {
    std::shared_ptr<PuzzleHoleDecorator> hole;
    double distance = kNoHoleDistance;
  };
  NearestHole nearestHole() const;
  void addTouchArea();
  int randomTilt() const;
  void turnHintOn();
  void turnHintOff();
  void updateHint();
  void lift(double y);
  void settle();
  void snapToHole(const std::shared_ptr<PuzzleHoleDecorator>& hole, int touchId);
  void arriveInHole(const std::shared_ptr<PuzzleHoleDecorator>& hole, int touchId);
  void letGo();
  void pickUp(platform::TouchEvent& event);
  void drag(platform::TouchEvent& event);
  void release(platform::TouchEvent& event);
  void flashCycle();
  void cancelFlash();

  std::vector<std::shared_ptr<PuzzleHoleDecorator>> holes_;
  std::shared_ptr<HintArrowDecorator> arrow_;
  PuzzleLetterOptions options_;
  std::shared_ptr<platform::Rect> touchArea_;
  bool touchEnabled_ = true;
  double touchOffsetX_ = 0, touchOffsetY_ = 0;
  int focusTouchId_ = 0;
  int releaseCount_ = 0;
  bool hintOn_ = false;
  PlayState playState_ = PlayState::none;
  platform::TimerHandle hintTimer_;
  platform::TransitionHandle lift_, snap_, hideFade_, flash_;
  int touchListener_ = 0;
};

}  // namespace zadozudavu
