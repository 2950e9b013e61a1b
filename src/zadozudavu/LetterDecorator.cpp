/*
 * Builds a letter creature from its table row and passes calls on to the parts that give it eyes,
 * movement and a voice. decorate() must succeed first: it sets isLetter, and until then the start,
 * stop and play calls do nothing. After clean() the start and play calls are refused as well.
 * createLetterImage() stands apart and makes only a still picture from the same row.
 */
#include "zadozudavu/LetterDecorator.h"

#include <algorithm>

#include "CMN/KPUtil/Log.h"
#include "platform/display/Image.h"
#include "zadozudavu/LetterFiles.h"

namespace zadozudavu {
namespace {

using CMN::KPUtil::logDebug;

// Looks at the first character only; whether the whole string has a row is settled by
// findLetterRow(). The empty check must come first, as front() needs a character.
bool startsWithLetter(const std::string& letter) {
  return !letter.empty() && isLetterCharacter(letter.front());
}

// The phonic a creature says: the row's entry at the index, or its last one for an index beyond the
// list.
std::optional<std::string> choosePhonic(const LetterRow& row, const std::string& letter, int phonicIdx) {
  const int count = static_cast<int>(row.phonics.size());
  // Indexes count from 1, and lower ones are raised to 1. With three phonics, index 5 is logged
  // and gives the third. With none, index 1 is already too high, becomes 0 and ends in no phonic.
  int index = std::max(1, phonicIdx);
  if (index > count) {
    CMN::KPUtil::logError("LetterDecorater phonicIdx error. phonicIdx " + std::to_string(phonicIdx) +
                          " doesn't exist for letter " + letter);
    index = count;
  }
  if (index < 1) return std::nullopt;
  return row.phonics[static_cast<std::size_t>(index - 1)];
}

}  // namespace

std::optional<LetterImage> LetterDecorator::createLetterImage(const std::string& letter,
                                                              LetterImageOptions options) {
  if (!startsWithLetter(letter)) {
    logDebug("LetterDecorator, createLetterImage - invalid input character");
    return std::nullopt;
  }
  const auto row = findLetterRow(letter);
  if (!row) return std::nullopt;
  // glassesY is filled in even when no glasses are made, so test the glasses themselves and not
  // this value.
  LetterImage image{.glyph = loadPicture(glyphFile(letter), row->width, row->height),
                    .glassesY = double(row->eye1y)};
  if (options.includeDecoration && row->useGlasses) {
    image.glasses = platform::newImageRect(kGlyphGlassesImage, kGlassesWidth, kGlassesHeight);
  }
  return image;
}

// All checks come before the first member is changed, so a false result leaves the object as it
// was.
bool LetterDecorator::decorate(LetterOptions options) {
  if (!options.letter) {
    logDebug("LetterDecorator - missing input character parameter");
    return false;
  }
  const std::string letter = *options.letter;
  if (!startsWithLetter(letter)) {
    logDebug("LetterDecorator - invalid input character");
    return false;
  }
  const auto row = findLetterRow(letter);
  logDebug("letterDecorator.decorate() " + letter);
  if (!row) return false;

  letter_ = letter;
  // Needed before build(), which hands the scale to the movements.
  scale_ = options.letterScale;
  isLetter = true;
  voice_.load(letter, choosePhonic(*row, letter, options.phonicIdx));
  letterWidth = row->width;
  letterHeight = row->height;
  letterActualHeight = row->actualHeight;
  build(*row, options.color);
  xScale = yScale = scale_;
  // Blinking can start only once build() has made the eyes.
  eyes_.startBlinking();
  return true;
}

void LetterDecorator::build(const LetterRow& row, const std::optional<platform::Color>& color) {
  glyph_ = loadPicture(glyphFile(letter_), row.width, row.height);
  if (color) glyph_->fill = *color;
  insert(glyph_);
  eyes_.build(*this, row);
  // Inserted after the glyph and the eyes, so that the glasses lie in front of them.
  if (row.useGlasses) {
    if (auto glasses = platform::newImageRect(kCreatureGlassesImage, kGlassesWidth, kGlassesHeight)) {
      glasses->y = row.eye1y;
      insert(glasses);
    }
  }
  // shared_from_this() requires that a shared_ptr already owns this object, so decorate() cannot
  // be called from a constructor.
  motion_.attach(shared_from_this(), glyph_, scale_);
}

void LetterDecorator::playAudio(const std::vector<std::string>& sequence, int loops) {
  if (isLetter && !isCleaned()) voice_.play(sequence, loops);
}

void LetterDecorator::stopAudio() {
  if (isLetter) voice_.stop();
}

void LetterDecorator::startBobbingEyes() {
  if (isLetter && !isCleaned()) eyes_.startBobbing();
}

void LetterDecorator::stopBobbingEyes() {
  if (isLetter) eyes_.stopBobbing();
}

void LetterDecorator::startShiftyEyes() {
  if (!isLetter || isCleaned()) return;
  eyes_.startBobbing();
  eyes_.startGlancing();
}

// Also ends bobbing that startBobbingEyes() began, because both use the same movement.
void LetterDecorator::stopShiftyEyes() {
  if (!isLetter) return;
  eyes_.stopBobbing();
  eyes_.stopGlancing();
}

void LetterDecorator::stopAllEyeMovements() {
  stopBobbingEyes();
  stopShiftyEyes();
}

void LetterDecorator::lookAt(double x, double y) {
  if (!isLetter) return;
  // Running movements are stopped first, or they would pull the eyes away from the point. Blinking
  // is not among them.
  stopAllEyeMovements();
  eyes_.lookAt(x, y);
}

void LetterDecorator::startWobble() {
  if (!isLetter || isCleaned()) return;
  logDebug("letterDecorator:startWobble() " + letter_);
  motion_.startWobble();
}

void LetterDecorator::stopWobble() {
  if (!isLetter) return;
  logDebug("letterDecorator:stopWobble() " + letter_);
  motion_.stopWobble();
}

void LetterDecorator::startFloat() {
  if (!isLetter || isCleaned()) return;
  logDebug("letterDecorator:startFloat() " + letter_);
  motion_.startFloat();
}

void LetterDecorator::stopFloat() {
  if (!isLetter) return;
  logDebug("letterDecorator:stopFloat() " + letter_);
  motion_.stopFloat();
}

void LetterDecorator::startCrazy() {
  if (!isLetter || isCleaned()) return;
  logDebug("letterDecorator:startCrazy() " + letter_);
  motion_.startCrazy();
}

void LetterDecorator::stopCrazy() {
  if (!isLetter) return;
  logDebug("letterDecorator:stopCrazy() " + letter_);
  motion_.stopCrazy();
}

// Each stop is called whether or not its movement is running, so callers need not know which one
// is.
void LetterDecorator::stopAllBodyMovements() {
  if (!isLetter) return;
  logDebug("letterDecorator:stopAllBodyMovement() " + letter_);
  stopWobble();
  stopFloat();
  stopCrazy();
}

void LetterDecorator::clean() {
  if (isLetter && !isCleaned()) {
    logDebug("LetterDecorator.clean() " + letter_);
    // The parts let go before the group is cleaned, while the objects they work on still exist. A
    // creature that was never decorated skips this and only cleans the group.
    motion_.release();
    eyes_.release();
    voice_.release();
  }
  Group::clean();
}

}  // namespace zadozudavu
