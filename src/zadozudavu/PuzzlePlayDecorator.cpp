/*
 * Builds and runs the spelling puzzle for one word. decorate() makes a hole per entry of the word
 * array, scales the row to fit, then makes a hidden letter for each entry that is not a space;
 * startPuzzleGamePlay() scatters those letters and shows them. A filled hole calls back into
 * checkCompletion(), which starts the celebration once no hole is left open. The holes, the
 * letters and the shared scale_ tie the steps together, so holes must exist before letters are
 * made, and decorate() must come before play starts.
 */
#include "zadozudavu/PuzzlePlayDecorator.h"

#include <algorithm>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Resume.h"
#include "CMN/KPUtil/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "zadozudavu/WordLayout.h"

namespace zadozudavu {
namespace {

using CMN::KPUtil::logDebug;

constexpr const char* kResumeName = "PuzzlePlayDecorator";
constexpr const char* kSpace = " ";
// The word band reaches this far, in scaled units, above and below the row's centre.
constexpr double kBandHalfHeight = 50 + 50;

// Measured anew on each call, so a changed display is picked up.
CMN::KPUtil::ScreenMetrics screen() {
  return CMN::KPUtil::screenMetrics(platform::Runtime::current().display());
}
// A width set in the globals wins over the measured one; screenHeight() follows the same rule.
double screenWidth() {
  return CMN::globals().kScreenWidth.value_or(screen().screenWidth);
}
double screenHeight() {
  return CMN::globals().kScreenHeight.value_or(screen().screenHeight);
}

// Splits by byte, so a letter that takes several bytes in UTF-8 has to come in through
// options.wordArray instead.
std::vector<std::string> singleCharacters(const std::string& word) {
  std::vector<std::string> out;
  for (char c : word) out.emplace_back(1, c);
  return out;
}

}  // namespace

void PuzzlePlayDecorator::decorate(const std::string& word, const std::string& wordAudioFile,
                                   PuzzleOptions options) {
  options_ = std::move(options);
  celebration_.load(wordAudioFile, options_.assetDir);
  wordArray_ = options_.wordArray.value_or(singleCharacters(word));
  // Must precede makeLetter(), which looks up its matching holes in holes_ and takes the scale_
  // computed by the layout.
  buildHoles();
  for (std::size_t i = 0; i < wordArray_.size(); ++i) {
    const std::string& letter = wordArray_[i];
    if (letter == kSpace) continue;
    const auto made = makeLetter(letter, phonicIdxAt(i));
    // Every hole of a letter that occurs twice ends with the sound of its last occurrence.
    for (const auto& hole : made->holes()) hole->setHoleAudio(made->getPhonicAudio());
  }
  // Registered under this object and kResumeName; clean() removes it with the same pair.
  CMN::KPUtil::addResumeFxn(this, platform::guard(this, [this] { onSystemResume(); }), {.name = kResumeName});
}

// Holes and widths grow in step, spaces included, so an index means the same position in
// wordArray_, holes_, the widths and the layout's centres.
void PuzzlePlayDecorator::buildHoles() {
  std::vector<double> widths;
  for (std::size_t i = 0; i < wordArray_.size(); ++i) {
    auto hole = platform::make<PuzzleHoleDecorator>();
    insert(hole);
    if (wordArray_[i] == kSpace) {
      hole->decorate(kSpace, {.space = SpaceSize{kSpaceWidth, kSpaceHeight}});
      widths.push_back(kSpaceWidth);
    } else {
      hole->decorate(wordArray_[i],
                     {.holeOutlineColor = options_.holeOutlineColor,
                      .holeColor = options_.holeColor,
                      .holeHintColor = options_.holeHintColor,
                      .filledCallbackFxn = platform::guard(this, [this] { checkCompletion(); })});
      // Measured before layOutHoles() sets a scale, because the layout works from unscaled widths.
      widths.push_back(hole->localBounds().width());
    }
    // Counts from 1, so addPuzzleLetterObj() subtracts 1 to get back to the array position.
    hole->wordArrayIdx = static_cast<int>(i) + 1;
    holes_.push_back(hole);
  }
  layOutHoles(widths);
}

void PuzzlePlayDecorator::layOutHoles(const std::vector<double>& widths) {
  // Without a wordWidth, a margin is kept on both sides: a 1024 wide screen leaves 1024 - 2 * 30 =
  // 964 for the row.
  const double maxWidth = options_.wordWidth.value_or(screenWidth() - 2 * kWordSideMargin);
  const WordLayout layout = layoutWord(widths, options_.letterGutterWidth, maxWidth, options_.wordX);
  scale_ = layout.scale;
  rowWidth_ = layout.width;
  for (std::size_t i = 0; i < holes_.size(); ++i) {
    holes_[i]->x = layout.centres[i];
    holes_[i]->y = options_.wordY;
    // Holes carry the extra factor kHoleScale, while letters use scale_ alone.
    holes_[i]->xScale = holes_[i]->yScale = scale_ * PuzzleHoleDecorator::kHoleScale;
  }
}

// Shared by decorate() and addPuzzleLetterObj(). The letter joins letters_, so it takes part in
// the celebration, resume handling and cleaning, but it stays at alpha 0 until someone shows it.
std::shared_ptr<PuzzleLetterDecorator> PuzzlePlayDecorator::makeLetter(const std::string& letter,
                                                                       int phonicIdx) {
  auto made = platform::make<PuzzleLetterDecorator>();
  insert(made);
  made->decorate(
      letter, holesCarrying(letter),
      {.createHintArrowObj = [this] { return createHintArrowObj(); },
       .destroyHintArrowObj = platform::guard(
           this, [this](const std::shared_ptr<HintArrowDecorator>& arrow) { destroyHintArrowObj(arrow); }),
       .letterScale = scale_,
       .touchCallbackFxn =
           platform::guard(this, [this](platform::TouchEvent& event) { onLetterTouch(event); }),
       .showHintImmediately = options_.showHintImmediately,
       .puzzleBoundary = options_.puzzleBoundary,
       .color = options_.letterColor,
       .phonicIdx = phonicIdx,
       .minTouchMargin = options_.minTouchMargin});
  made->xScale = made->yScale = scale_;
  made->alpha = 0;
  letters_.push_back(made);
  return made;
}

// A letter that occurs twice gets both holes, so either of its creatures may fill either place. In
// "noon", each "n" receives positions 1 and 4.
std::vector<std::shared_ptr<PuzzleHoleDecorator>> PuzzlePlayDecorator::holesCarrying(
    const std::string& letter) const {
  std::vector<std::shared_ptr<PuzzleHoleDecorator>> out;
  for (const auto& hole : holes_) {
    if (!hole->isSpace() && hole->getLetter() == letter) out.push_back(hole);
  }
  return out;
}

// Takes a position counted from 0, spaces included. A short or empty array is allowed: with two
// entries, position 2 and beyond fall back to 1.
int PuzzlePlayDecorator::phonicIdxAt(std::size_t position) const {
  return position < options_.phonicIdxArray.size() ? options_.phonicIdxArray[position] : 1;
}

std::shared_ptr<HintArrowDecorator> PuzzlePlayDecorator::createHintArrowObj() {
  auto arrow = platform::make<HintArrowDecorator>();
  arrow->decorate({.arrowColor = options_.hintArrowColor});
  insert(arrow);
  // Kept here as well as by the letter, so that clean() can reach arrows that were not handed
  // back.
  arrows_.push_back(arrow);
  return arrow;
}

void PuzzlePlayDecorator::destroyHintArrowObj(const std::shared_ptr<HintArrowDecorator>& arrow) {
  // Leaves the list before it is cleaned, so arrows_ does not keep an arrow that has already been
  // destroyed.
  std::erase(arrows_, arrow);
  arrow->clean();
}

// A letter let go anywhere but in a hole drifts again.
void PuzzlePlayDecorator::onLetterTouch(platform::TouchEvent& event) {
  const auto letter = std::dynamic_pointer_cast<PuzzleLetterDecorator>(event.target);
  if (!letter) return;
  logDebug([&] {
    return "PuzzlePlayDecorator.touchCallbackFxn() '" + letter->getLetter() + "' " +
           std::string(platform::phaseName(event.phase)) + " playState " +
           std::string(playStateName(letter->playState()));
  });
  // While the touch goes on the letter follows the finger, so only the phases that finish it can
  // restart the drift.
  if (event.phase == platform::TouchPhase::began || event.phase == platform::TouchPhase::moved) return;
  // A letter on its way into a hole or already in one must stay there; drifting would carry it
  // off.
  if (letter->playState() != PlayState::snappingToHole && letter->playState() != PlayState::placedOnBoard) {
    letter->startFloat();
  }
}

void PuzzlePlayDecorator::startPuzzleGamePlay(GamePlayOptions options) {
  const double s = scale_;
  // The scatter area is centred on the word, and the word band keeps letters off the row. At scale
  // 1, with wordX 500 and a row 400 wide, the band runs from 500 - 200 - 50 = 250 to 750.
  ScatterField field{.width = options.gameAreaWidth.value_or(screenWidth()),
                     .height = options.gameAreaHeight.value_or(screenHeight()),
                     .centreX = options_.wordX,
                     .centreY = options_.wordY,
                     .margin = kScatterMargin * s,
                     .wordBand = platform::Bounds::of(options_.wordX - rowWidth_ / 2 - kScatterMargin * s,
                                                      options_.wordY - kBandHalfHeight * s,
                                                      options_.wordX + rowWidth_ / 2 + kScatterMargin * s,
                                                      options_.wordY + kBandHalfHeight * s),
                     .areasToAvoid = std::move(options.gameAreasToAvoid)};
  std::vector<PlacedLetter> placed;
  for (const auto& letter : letters_) {
    const platform::Point at = chooseLetterPosition(field, placed, letter->letterHeight);
    // Each chosen spot is recorded before the next choice, so later letters can take the earlier
    // ones into account.
    placed.push_back({at, double(letter->letterHeight)});
    letter->x = at.x;
    letter->y = at.y;
    letter->rotation = platform::randomInt(-kLargestTilt, kLargestTilt);
    letter->show();
    letter->startShiftyEyes();
    letter->startWobble();
    letter->startFloat();
    letter->respondToTouch(true);
    // makeLetter() leaves the random tilt at 0; from here on the letter may tilt by up to 45
    // degrees.
    letter->setRandomRotation(kLargestTilt);
  }
}

// Spaces are tested too, so completion relies on isFilled() being true for them. A puzzle without
// holes counts as complete.
bool PuzzlePlayDecorator::getIsPuzzleCompleted() const {
  return std::all_of(holes_.begin(), holes_.end(), [](const auto& hole) { return hole->isFilled(); });
}

void PuzzlePlayDecorator::checkCompletion() {
  // Runs after each filled hole, and does nothing until the last one. A puzzle that has been
  // cleaned or taken off its parent must not start celebrating.
  if (isCleaned() || !parent() || !getIsPuzzleCompleted()) return;
  celebration_.start({.startDance = platform::guard(this,
                                                    [this] {
                                                      for (const auto& letter : letters_) {
                                                        // Letters added through addPuzzleLetterObj() can
                                                        // outnumber the holes, so some may still lie loose;
                                                        // only placed ones dance, while stopping goes to all
                                                        // of them.
                                                        if (letter->getIsPlacedOnBoard())
                                                          letter->startCrazy();
                                                      }
                                                    }),
                      .stopDance = platform::guard(this,
                                                   [this] {
                                                     for (const auto& letter : letters_) letter->stopCrazy();
                                                   }),
                      .completed = platform::guard(this, [this] {
                        if (options_.puzzleCompletedCallbackFxn) options_.puzzleCompletedCallbackFxn();
                      })});
}

AddedLetter PuzzlePlayDecorator::addPuzzleLetterObj() {
  std::vector<std::shared_ptr<PuzzleHoleDecorator>> empty;
  for (const auto& hole : holes_) {
    if (!hole->isFilled() && !hole->isSpace()) empty.push_back(hole);
  }
  // The default result has added false and no letter.
  if (empty.empty()) return {};
  // The draw counts from 1: with three empty holes, 1 to 3 becomes index 0 to 2.
  const auto& hole =
      empty[static_cast<std::size_t>(platform::randomInt(1, static_cast<int>(empty.size())) - 1)];
  const auto position = static_cast<std::size_t>(hole->wordArrayIdx - 1);
  // The letter gets all holes carrying its string, not just the drawn one; the draw settles the
  // string and the phonic index.
  return {true, makeLetter(hole->getLetter(), phonicIdxAt(position))};
}

// The order matters: the music is paused and the sounds of holes and letters are stopped first,
// then the celebration picks up again, and the music returns last. Stopping after the celebration
// had resumed could cut off its sound.
void PuzzlePlayDecorator::onSystemResume() {
  logDebug("puzzlePlayDecorator.onSystemResume()");
  if (options_.playBackgroundMusic) options_.playBackgroundMusic(false);
  for (const auto& hole : holes_) hole->stopHoleAudio();
  for (const auto& letter : letters_) letter->stopAudio();
  platform::audio().stop(0);
  celebration_.resumeAfterStop();
  if (options_.playBackgroundMusic) options_.playBackgroundMusic(true);
}

void PuzzlePlayDecorator::clean() {
  // A second call does nothing.
  if (isCleaned()) return;
  logDebug("PuzzlePlayDecorator.clean()");
  // Goes first, so that a system resume cannot reach holes and letters that are being torn down.
  CMN::KPUtil::removeResumeFxn(this, {.name = kResumeName});
  celebration_.release();
  for (auto it = holes_.rbegin(); it != holes_.rend(); ++it) (*it)->clean();
  for (auto it = letters_.rbegin(); it != letters_.rend(); ++it) (*it)->clean();
  // Cleaning the letters may already have shortened arrows_ through destroyHintArrowObj(). The
  // loop walks a copy, so a further removal cannot upset its iterators.
  const auto arrows = arrows_;
  for (auto it = arrows.rbegin(); it != arrows.rend(); ++it) (*it)->clean();
  holes_.clear();
  letters_.clear();
  arrows_.clear();
  Group::clean();
}

}  // namespace zadozudavu
