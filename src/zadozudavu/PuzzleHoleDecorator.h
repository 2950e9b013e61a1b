#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "platform/display/Group.h"
#include "platform/display/PaintedObject.h"
#include "platform/input/TouchEvent.h"

namespace zadozudavu {

struct SpaceSize {
  double width = 0, height = 0;
};

struct HoleOptions {
  platform::Color holeOutlineColor{0, 0, 0, 0.5};
  platform::Color holeColor{1, 1, 1, 1};
  platform::Color holeHintColor{0.94, 0.9, 0.55, 1};
  std::function<void()> filledCallbackFxn;
  std::optional<SpaceSize> space;  // makes a space hole of that size
  // Played while the empty hole is touched. It belongs to someone else; the hole never frees it.
  platform::SoundHandle holeAudio;
};

// One slot of the spelled word: the letter's outline filled with a flat colour, into which the
// matching puzzle letter snaps. A space is an invisible gap that is filled from the start.
class PuzzleHoleDecorator : public platform::Group {
 public:
  static constexpr double kHoleScale = 0.96;
  static constexpr double kOutlineOffset = 1.5;
  static constexpr double kFillScale = 0.98;

  void decorate(const std::string& letter, HoleOptions options = {});

  const std::string& getLetter() const { return letter_; }
  bool isActive() const { return active_; }
  bool isFilled() const { return filled_; }
  bool isSpace() const { return options_.space.has_value(); }
  void showHint();
  void hideHint();
  void fillHole();
  void setHoleAudio(platform::SoundHandle sound);
  void stopHoleAudio();
  bool touch(platform::TouchEvent& event);
  void clean() override;

  // Its 1-based position in the word.
  int wordArrayIdx = 0;
  bool isFocus = false;

 private:
  void buildLetterHole();
  void tintFill(const platform::Color& color);

  std::string letter_;
  HoleOptions options_;
  bool active_ = false;
  bool filled_ = false;
  CMN::SoundChannel channel_;
  std::vector<std::shared_ptr<platform::PaintedObject>> fill_;  // the fill glyph and its glasses
  int touchListener_ = 0;
};

}  // namespace zadozudavu
