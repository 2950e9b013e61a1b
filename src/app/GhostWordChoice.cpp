/*
 * Lets the player fill a blank of the story by touching a ghost. presentBlank() sends in one ghost
 * for each word; a ghost that has arrived takes touches, and choose() writes its word into the
 * scene record, fades the ghosts and starts a puzzle of that word. The solved word flies to its
 * blank and context_.onBlankFilled() reports the end; kSkipPuzzlePlay leaves out puzzle and
 * flight. The steps follow each other through callbacks and share blank_, text_ and puzzle_. As
 * blank_ points into the scene record, that record must stay in place meanwhile.
 */
#include "app/GhostWordChoice.h"

#include <array>
#include <numbers>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "app/Effects.h"
#include "app/StoryScreen.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/motion/Transition.h"
#include "platform/system/ModuleRegistry.h"

namespace app {
namespace {

namespace KPUtil = CMN::KPUtil;
using platform::Point;

// One place per word choice, in the order of the blank's choices.
constexpr std::array<Point, 3> kGhostPlaces{{{406, 59}, {300, 121}, {406, 206}}};
constexpr double kOffScreen = 200;
constexpr double kFlightBottomGap = 30;

// Each arriving ghost draws its own swing.
constexpr int kRadiusMin = 3, kRadiusMax = 5;
constexpr int kAngleSteps = 40;  // angles from 0 to pi in steps of pi / 40
constexpr int kSwingMsMin = 700, kSwingMsMax = 2000;

// The puzzle's colours for the story.
constexpr platform::Color kHoleOutlineColor{0.77, 0.29, 0.32, 1};
constexpr platform::Color kHoleColor{0.82, 0.6, 0.87, 1};
constexpr platform::Color kHoleHintColor{0.85, 0.7, 0.51, 1};
constexpr platform::Color kHintArrowColor{1, 0.84, 0.13, 0.9};
constexpr platform::Color kLetterColor{0.2, 0.2, 0.2, 1};

platform::Runtime& runtime() {
  return platform::Runtime::current();
}

// Cancels the transitions and forgets them.
void cancelEach(std::vector<platform::TransitionHandle>& transitions) {
  for (const auto& handle : transitions) platform::transition::cancel(handle);
  transitions.clear();
}

// Gives the first choice with this text, so of two choices with equal text the second is never
// found.
const WordChoice* choiceWithText(const TextSegment& blank, const std::string& text) {
  for (const WordChoice& choice : blank.blankChoiceData) {
    if (choice.text == text) return &choice;
  }
  return nullptr;
}

}  // namespace

// Blanks are counted from 1 and plain segments are passed over: with blanks at indexes 1 and 4,
// number 2 gives the segment at index 4. Zero or a number past the last blank gives nullptr.
TextSegment* findBlank(SceneRecord& scene, int blankNumber) {
  int seen = 0;
  for (TextSegment& segment : scene.textData) {
    if (segment.isBlank && ++seen == blankNumber) return &segment;
  }
  return nullptr;
}

bool GhostWordChoice::presentBlank(SceneRecord& scene, int blankNumber,
                                   std::weak_ptr<AudioTextSynchDecorator> text) {
  removeGhosts();
  text_ = std::move(text);
  // The sheet is loaded with the first blank and kept for the scene's later ones, so blank 1 has
  // to be presented before them.
  if (blankNumber == 1) loadGhostSheet(scene.ghostSprites);
  blank_ = findBlank(scene, blankNumber);
  if (!blank_) return false;
  const StoryScreen screen = StoryScreen::current();
  const auto& choices = blank_->blankChoiceData;
  // Surplus words are logged and left out: of four choices, the first three get ghosts.
  if (choices.size() > kGhostPlaces.size())
    KPUtil::logError("GhostWordChoice.presentBlank() a blank offers more words than there are ghost places");
  for (std::size_t i = 0; i < choices.size() && i < kGhostPlaces.size(); ++i) {
    auto ghost = makeGhost(choices[i], screen.W + kOffScreen, screen.H / 2);
    ghosts_.push_back(ghost);
    context_.playLayer->insert(ghost);
  }
  // False tells the caller that there is nothing to touch, so onBlankFilled() will not come for
  // this blank.
  if (ghosts_.empty()) return false;
  bringInGhosts();
  return true;
}

void GhostWordChoice::loadGhostSheet(const std::string& moduleName) {
  unloadGhostSheet();
  ghostSheet_ = CMN::loadSpriteSheet(moduleName, context_.storyFiles);
}

void GhostWordChoice::unloadGhostSheet() {
  if (!ghostSheet_) return;
  // The next scene's sheet, or the same scene's when it is redone, is read afresh.
  runtime().modules().unload(ghostSheet_->moduleName, context_.storyFiles);
  ghostSheet_.reset();
}

std::shared_ptr<Ghost> GhostWordChoice::makeGhost(const WordChoice& choice, double x, double y) {
  auto ghost = platform::make<Ghost>();
  const CMN::SpriteSheet* ui = context_.interfaceSheet;
  ghost->decorate(choice.text, ui ? ui->newFrameImage("ghost") : nullptr,
                  ghostSheet_ ? ghostSheet_->newFrameImage(choice.image) : nullptr);
  // A missing picture is only logged; the ghost still comes in and can be chosen by its word.
  if (ghostSheet_ && !ghostSheet_->module.getFrameIndex(choice.image))
    KPUtil::logError("GhostWordChoice.makeGhost() no word picture " + choice.image + " in " +
                     ghostSheet_->moduleName);
  ghost->x = ghost->startX = x;
  ghost->y = ghost->startY = y;
  return ghost;
}

void GhostWordChoice::bringInGhosts() {
  context_.ghostEntrance.restart();
  cancelEach(entrance_);
  for (std::size_t i = 0; i < ghosts_.size(); ++i) {
    const Point place = kGhostPlaces[i];
    // The weak pointer keeps the transition from holding on to a ghost that removeGhosts() has
    // dropped; such a ghost never arrives.
    const std::weak_ptr<Ghost> weak = ghosts_[i];
    entrance_.push_back(platform::transition::to(
        ghosts_[i],
        {.x = place.x, .y = place.y, .time = kEntranceMs, .onComplete = platform::guard(this, [this, weak] {
                                                            if (auto ghost = weak.lock()) arrive(ghost);
                                                          })}));
  }
}

// Ghosts take touches only once they are in place.
void GhostWordChoice::arrive(const std::shared_ptr<Ghost>& ghost) {
  // The ghost holds this listener, so capturing the ghost strongly would make it keep itself
  // alive.
  const std::weak_ptr<Ghost> weak = ghost;
  ghost->addTouchListener(platform::guard(this, [this, weak](platform::TouchEvent& event) {
    const auto touched = weak.lock();
    return touched && onGhostTouch(event, touched);
  }));
  // The rest point moves from the off-screen start to the landing place; floatAround() would
  // otherwise swing the ghost about a point beyond the right edge.
  ghost->startX = ghost->x;
  ghost->startY = ghost->y;
  const double radius = platform::randomInt(kRadiusMin, kRadiusMax);
  // A draw of 10 gives 10 * pi / 40, a quarter of pi. Half a circle covers all slopes, as the
  // swing goes both ways along its line.
  const double angle = platform::randomInt(0, kAngleSteps) * std::numbers::pi / kAngleSteps;
  const double timeMs = platform::randomInt(kSwingMsMin, kSwingMsMax);
  ghost->floatAround(radius, angle, timeMs, true);
}

bool GhostWordChoice::onGhostTouch(platform::TouchEvent& event, const std::shared_ptr<Ghost>& ghost) {
  platform::Input& input = runtime().input();
  switch (event.phase) {
    case platform::TouchPhase::began:
      // With the focus set, the end of this touch reaches the ghost even when the finger has left
      // it or the ghost has floated away.
      input.setFocus(ghost, event.id);
      break;
    case platform::TouchPhase::ended:
    case platform::TouchPhase::cancelled:
      input.releaseFocus(ghost.get(), event.id);
      choose(*ghost);
      break;
    case platform::TouchPhase::moved:
      break;
  }
  return true;
}

void GhostWordChoice::choose(const Ghost& touched) {
  const WordChoice* choice = blank_ ? choiceWithText(*blank_, touched.word) : nullptr;
  if (!choice) {
    KPUtil::logError("GhostWordChoice.onGhostTouch() no word choice " + touched.word + " in this blank");
    return;
  }
  // Text, timing and audio are changed together in the scene record itself, so the sentence shown
  // and spoken later agrees with the choice.
  blank_->text = choice->text;
  blank_->textTiming = choice->textTiming;
  blank_->audio = choice->audio;
  const Point smokeAt{touched.x, touched.y};
  fadeGhosts();
  // No puzzle is made on this path, so onPuzzleCompleted() tests the same flag before it flies a
  // word.
  if (CMN::isSet(CMN::globals().kSkipPuzzlePlay)) {
    onPuzzleCompleted();
    return;
  }
  startPuzzle(*choice, smokeAt);
}

// Every ghost stops listening at once, so only the first touch to end makes a choice.
void GhostWordChoice::fadeGhosts() {
  cancelEach(fade_);
  for (const auto& ghost : ghosts_) {
    ghost->removeTouchListeners();
    fade_.push_back(platform::transition::to(ghost, {.alpha = 0.0, .time = kFadeMs}));
  }
}

// The puzzle spells the bare word, a two-word choice with its space.
void GhostWordChoice::startPuzzle(const WordChoice& choice, Point smokeAt) {
  const StoryScreen screen = StoryScreen::current();
  context_.particles.setEmitterPosition(kSmokeEmitter, smokeAt.x, smokeAt.y);
  cleanPuzzle();
  puzzle_ = platform::make<zadozudavu::PuzzlePlayDecorator>();
  // The boundary is measured from the puzzle's centre: a screenWidth of 480 gives -240 to 240.
  puzzle_->decorate(
      choice.text, context_.storyFiles.name(choice.audio),
      {.puzzleCompletedCallbackFxn = platform::guard(this, [this] { onPuzzleCompleted(); }),
       .holeOutlineColor = kHoleOutlineColor,
       .holeColor = kHoleColor,
       .holeHintColor = kHoleHintColor,
       .hintArrowColor = kHintArrowColor,
       .puzzleBoundary = zadozudavu::PuzzleBoundary{-screen.screenWidth / 2, screen.screenWidth / 2,
                                                    -screen.screenHeight / 2, screen.screenHeight / 2},
       .wordArray = choice.letterArray,
       .letterColor = kLetterColor,
       .phonicIdxArray = choice.phonicArray.value_or(std::vector<int>{}),
       .assetDir = context_.storyFiles.dir});
  context_.puzzleLayer->insert(puzzle_);
  puzzle_->x = screen.W / 2;
  puzzle_->y = screen.H / 2;
  context_.ghostTouch.restart();
  context_.particles.startEmitter(kSmokeEmitter);
  cancelPuzzleStartTimer();
  // The callback needs puzzle_, so the timer has to be cancelled whenever the puzzle is cleaned
  // before it fires.
  puzzleStartTimer_ =
      platform::timer::performWithDelay(kPuzzleStartMs, std::function<void()>(platform::guard(this, [this] {
                                          // finishFlight() leaves the layer at alpha 0, so each
                                          // puzzle has to show it again.
                                          context_.puzzleLayer->alpha = 1;
                                          puzzle_->startPuzzleGamePlay();
                                        })));
}

void GhostWordChoice::onPuzzleCompleted() {
  if (CMN::isSet(CMN::globals().kSkipPuzzlePlay)) {
    context_.onBlankFilled();
    return;
  }
  flyWordIntoBlank();
}

// The solved word stays in view while the story comes back behind it, then shrinks into its blank.
void GhostWordChoice::flyWordIntoBlank() {
  const StoryScreen screen = StoryScreen::current();
  cancelEach(flight_);
  if (context_.puzzleBackground)
    flight_.push_back(platform::transition::to(context_.puzzleBackground, {.alpha = 0.0, .time = kFlightMs}));
  context_.magicSpell.restart();
  context_.particles.startEmitter(kSparkleEmitter);
  const auto text = text_.lock();
  // When the text is already gone, the word flies to the middle of the screen instead, and the
  // flight still ends in finishFlight().
  const double targetX = text ? text->getBlankXPosition() : screen.W / 2;
  flight_.push_back(
      platform::transition::to(puzzle_, {.x = targetX,
                                         .y = screen.H - kFlightBottomGap,
                                         .xScale = kFlightScale,
                                         .yScale = kFlightScale,
                                         .time = kFlightMs,
                                         .onComplete = platform::guard(this, [this] { finishFlight(); })}));
}

void GhostWordChoice::finishFlight() {
  context_.onBlankFilled();
  // The flight faded the background to 0; it is made opaque again for the next puzzle, while the
  // layer is hidden.
  if (context_.puzzleBackground) context_.puzzleBackground->alpha = 1;
  context_.puzzleLayer->alpha = 0;
}

void GhostWordChoice::cancelPuzzleStartTimer() {
  platform::timer::cancel(puzzleStartTimer_);
  puzzleStartTimer_ = {};
}

void GhostWordChoice::removeGhosts() {
  // Cleaning stops each ghost's swing and removes its touch listener before the list lets go of
  // it.
  for (const auto& ghost : ghosts_) ghost->clean();
  ghosts_.clear();
}

void GhostWordChoice::cleanPuzzle() {
  if (puzzle_) puzzle_->clean();
  puzzle_.reset();
}

}  // namespace app
