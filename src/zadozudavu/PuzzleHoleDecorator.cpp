/*
 * Builds one slot of a word and keeps track of whether it still waits for its letter. decorate()
 * makes either a transparent gap that counts as filled at once, or a tinted letter shape that is
 * active until fillHole() hides it. While active it loops its sound for as long as a finger holds
 * it, using the input focus to follow the touch to its end. Hints recolour the fill and leave the
 * outline alone.
 */
#include "zadozudavu/PuzzleHoleDecorator.h"

#include <array>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "zadozudavu/LetterDecorator.h"

namespace zadozudavu {
namespace {

void place(platform::Group& parent, const std::shared_ptr<platform::PaintedObject>& image, double x, double y,
           const platform::Color& color) {
  image->x = x;
  image->y = y;
  image->fill = color;
  parent.insert(image);
}

}  // namespace

void PuzzleHoleDecorator::decorate(const std::string& letter, HoleOptions options) {
  letter_ = letter;
  options_ = std::move(options);
  if (options_.space) {
    auto gap = platform::make<platform::Rect>(options_.space->width, options_.space->height);
    gap->setFillColor(0, 0, 0, 0);
    insert(gap);
    // active_ stays false for a space, so touch() ignores it and letters looking for an active
    // hole pass it by.
    filled_ = true;
  } else {
    buildLetterHole();
    active_ = true;
  }
  xScale = yScale = kHoleScale;
  touchListener_ = addTouchListener([this](platform::TouchEvent& event) { return touch(event); });
}

// Four outline copies shifted by the rim's width, then a slightly smaller fill on top.
void PuzzleHoleDecorator::buildLetterHole() {
  constexpr std::array<platform::Point, 4> kOutlineShifts{
      {{kOutlineOffset, 0}, {-kOutlineOffset, 0}, {0, kOutlineOffset}, {0, -kOutlineOffset}}};
  for (const platform::Point shift : kOutlineShifts) {
    const auto copy = LetterDecorator::createLetterImage(letter_, {.includeDecoration = true});
    if (!copy) return;
    place(*this, copy->glyph, shift.x, shift.y, options_.holeOutlineColor);
    if (copy->glasses) {
      place(*this, copy->glasses, copy->glassesX + shift.x, copy->glassesY + shift.y,
            options_.holeOutlineColor);
    }
  }
  const auto fill = LetterDecorator::createLetterImage(letter_, {.includeDecoration = true});
  if (!fill) return;
  place(*this, fill->glyph, 0, 0, options_.holeColor);
  // A shape 100 wide reaches 50 from the centre. Its shifted copies reach 51.5 and the fill,
  // inserted last and so on top, reaches 49, which leaves a rim of 2.5 before the hole's own scale
  // of 0.96.
  fill->glyph->xScale = fill->glyph->yScale = kFillScale;
  fill_.push_back(fill->glyph);
  if (fill->glasses) {
    place(*this, fill->glasses, fill->glassesX, fill->glassesY, options_.holeColor);
    fill_.push_back(fill->glasses);
  }
}

void PuzzleHoleDecorator::tintFill(const platform::Color& color) {
  for (const auto& image : fill_) image->fill = color;
}

void PuzzleHoleDecorator::showHint() {
  tintFill(options_.holeHintColor);
}

void PuzzleHoleDecorator::hideHint() {
  tintFill(options_.holeColor);
}

void PuzzleHoleDecorator::fillHole() {
  // The state changes before the callback, which may look at this hole or at the whole word.
  active_ = false;
  alpha = 0;
  filled_ = true;
  stopHoleAudio();
  if (options_.filledCallbackFxn) options_.filledCallbackFxn();
}

void PuzzleHoleDecorator::setHoleAudio(platform::SoundHandle sound) {
  // The old sound may still be looping, so it has to end before its handle is replaced.
  stopHoleAudio();
  options_.holeAudio = sound;
}

void PuzzleHoleDecorator::stopHoleAudio() {
  channel_.stop();
}

bool PuzzleHoleDecorator::touch(platform::TouchEvent& event) {
  CMN::KPUtil::logDebug("puzzleHoleObj:touch() - '" + letter_ + "' " +
                        std::string(platform::phaseName(event.phase)) + " isFocus " +
                        (isFocus ? "true" : "false") + " " + std::to_string(channel_.channel()));
  if (!active_ || filled_) return true;
  auto& input = platform::Runtime::current().input();
  if (event.phase == platform::TouchPhase::began) {
    input.setFocus(shared_from_this(), event.id);
    isFocus = true;
    stopHoleAudio();
    if (options_.holeAudio) {
      // The sound repeats until the touch ends. A completion is acted on only if it belongs to the
      // current play, so a late one cannot free the channel under a newer sound.
      channel_.play(options_.holeAudio, -1,
                    platform::guard(this, [this](const platform::AudioCompletion& done) {
                      if (done.completed && channel_.isMine(done)) channel_.markFree();
                    }));
    }
  } else if (event.phase != platform::TouchPhase::moved && isFocus) {
    // Reached on any phase other than began and moved, so a cancelled touch also ends the sound.
    input.releaseFocus(this, event.id);
    isFocus = false;
    stopHoleAudio();
  }
  return true;
}

void PuzzleHoleDecorator::clean() {
  if (!isCleaned()) CMN::KPUtil::logDebug("PuzzleHoleDecorator.clean()");
  removeTouchListener(touchListener_);
  channel_.stop();
  options_.holeAudio = {};
  Group::clean();
}

}  // namespace zadozudavu
