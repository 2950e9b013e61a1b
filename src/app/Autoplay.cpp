#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "CMN/ButtonDecorator.h"
#include "CMN/KPUtil/Localization.h"
#include "app/BookPanel.h"
#include "app/Ghost.h"
#include "app/StorySelectorScene.h"
#include "app/WordSelectionScene.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/display/Text.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "zadozudavu/PuzzleHoleDecorator.h"
#include "zadozudavu/PuzzleLetterDecorator.h"

namespace app {
namespace {

using platform::Point;

// A finger of its own, apart from the mouse (0) and the window's fingers (1 and up).
constexpr int kFinger = 91;
// A letter is lifted before it is carried, then carried a frame at a time.
constexpr double kLiftMs = 100;
constexpr int kCarryFrames = 8;
// What a child takes to look after a touch has landed, before the next one.
constexpr double kAfterTapMs = 300, kAfterDropMs = 300, kAfterPressMs = 600;
// The shelf is swiped a panel at a time in even steps, slowly enough that it settles on the next
// panel rather than flinging past it.
constexpr int kSwipeSteps = 14;
constexpr double kSwipeStepMs = 50;
// A pressed button that is still there this long after the press is pressed again.
constexpr double kButtonPatienceMs = 3000;

Point centreOf(const platform::DisplayObject& object) {
  return object.localToContent(0, 0);
}

std::shared_ptr<zadozudavu::PuzzleHoleDecorator> freeHoleOf(const zadozudavu::PuzzleLetterDecorator& letter) {
  for (const auto& hole : letter.holes()) {
    if (hole && !hole->isFilled()) return hole;
  }
  return nullptr;
}

std::string dashed(std::string text) {
  std::ranges::replace(text, ' ', '-');
  return text;
}

}  // namespace

// What is on screen this frame that a child could touch; hidden and transparent objects are left
// out with everything inside them.
struct Autoplay::Sighting {
  std::string sceneName;
  bool changing = false;
  StorySelectorScene* selector = nullptr;
  WordSelectionScene* story = nullptr;
  std::vector<std::shared_ptr<BookPanel>> books;
  std::vector<std::shared_ptr<Ghost>> ghosts;                               // only those that take touches
  std::vector<std::shared_ptr<zadozudavu::PuzzleLetterDecorator>> letters;  // in play, with a free hole
  int placedLetters = 0;
  std::shared_ptr<CMN::ButtonDecorator> next, fullVideo;
  bool theShown = false, endShown = false;
  std::string notNowText;
  std::shared_ptr<platform::DisplayObject> notNow;  // the rating question's answer, drawn in a window

  explicit Sighting(platform::Runtime& runtime)
      : notNowText(CMN::KPUtil::getLocalizedString("Not Now", "rating_btnNotNow").text) {
    const platform::SceneManager& scenes = runtime.scenes();
    sceneName = scenes.currentSceneName();
    changing = scenes.isChanging();
    selector = dynamic_cast<StorySelectorScene*>(scenes.scene(StorySelectorScene::kName));
    story = dynamic_cast<WordSelectionScene*>(scenes.scene(WordSelectionScene::kName));
    visit(runtime.stage().shared_from_this());
  }

  // Everything looked for is a group or a text; the many pictures of a clip are passed over at the
  // cost of one call each.
  void visit(const std::shared_ptr<platform::DisplayObject>& object) {
    if (!object->isVisible || object->alpha <= 0) return;
    const std::string_view type = object->typeName();
    if (type == "Text" || type == "EmbossedText") noteText(object);
    if (type == "Group") noteGroup(object);
    if (type != "Group" && type != "Container" && type != "Stage") return;
    for (const auto& child : static_cast<const platform::Group&>(*object).children()) visit(child);
  }

  void noteGroup(const std::shared_ptr<platform::DisplayObject>& object) {
    if (auto book = std::dynamic_pointer_cast<BookPanel>(object)) books.push_back(book);
    if (auto ghost = std::dynamic_pointer_cast<Ghost>(object); ghost && ghost->hasTouchListener())
      ghosts.push_back(ghost);
    if (auto letter = std::dynamic_pointer_cast<zadozudavu::PuzzleLetterDecorator>(object))
      noteLetter(letter);
    if (auto button = std::dynamic_pointer_cast<CMN::ButtonDecorator>(object)) {
      if (button->name == WordSelectionScene::kNextButton) next = button;
      if (button->name == WordSelectionScene::kFullVideoButton) fullVideo = button;
    }
  }

  void noteText(const std::shared_ptr<platform::DisplayObject>& object) {
    const std::string& text = static_cast<const platform::Text&>(*object).text();
    theShown = theShown || text == "The";
    endShown = endShown || text == "End";
    if (text == notNowText) notNow = object;
  }

  void noteLetter(const std::shared_ptr<zadozudavu::PuzzleLetterDecorator>& letter) {
    if (letter->getIsPlacedOnBoard()) {
      ++placedLetters;
    } else if (letter->isShown() && letter->playState() == zadozudavu::PlayState::inPlay &&
               freeHoleOf(*letter)) {
      letters.push_back(letter);
    }
  }

  bool storyIsSteady() const {
    return story && sceneName == WordSelectionScene::kName && !changing && story->view()->alpha >= 1;
  }

  // Changes only when the story has moved on.
  std::string progress() const {
    std::string out = sceneName;
    const auto add = [&out](const std::string& part) { out.append(" ").append(part); };
    if (changing) add("changing");
    if (story) add(std::to_string(story->sceneNumber()) + "." + std::to_string(story->blankNumber()));
    add(std::to_string(placedLetters));
    if (next) add("next");
    if (fullVideo) add("full-video");
    if (theShown && endShown) add("end");
    return out;
  }
};

Autoplay::Autoplay(platform::Runtime& runtime, AutoplayOptions options)
    : runtime_(runtime), options_(std::move(options)), random_(options_.seed) {
  lastProgressAt_ = runtime_.now();
  frameListener_ =
      runtime_.addEnterFrameListener([this](const platform::EnterFrameEvent& event) { onFrame(event.time); });
}

Autoplay::~Autoplay() {
  runtime_.removeEnterFrameListener(frameListener_);
}

void Autoplay::onFrame(double now) {
  if (outcome_ == Outcome::finished && now >= endAt_ && options_.exitWhenDone) runtime_.requestExit();
  if (outcome_ != Outcome::playing) return;
  const Sighting seen(runtime_);
  watchProgress(seen, now);
  if (outcome_ != Outcome::playing || finish(seen, now)) return;
  // Slow frames (a window busy saving a screenshot) must not pile touches up.
  if (finger_->inFlight > 0) return;
  if (drag_) {
    continueDrag(now);
    return;
  }
  if (swipe_) {
    continueSwipe(now);
    return;
  }
  if (now >= finger_->landedAt + restMs_ && act(seen, now)) return;
  noteFullVideoScene(seen);
}

void Autoplay::watchProgress(const Sighting& seen, double now) {
  const std::string progress = seen.progress() + " " + std::to_string(fullVideoScene_);
  if (progress != lastProgress_) {
    lastProgress_ = progress;
    lastProgressAt_ = now;
    return;
  }
  if (now - lastProgressAt_ < options_.stuckAfterMs) return;
  end(Outcome::stuck, "stuck: nothing has moved the story on for " +
                          std::to_string(static_cast<int>(options_.stuckAfterMs / 1000)) + " s, since " +
                          (steps_.empty() ? std::string("the start") : steps_.back()));
}

bool Autoplay::finish(const Sighting& seen, double now) {
  if (!fullVideoPressed_ || !seen.theShown || !seen.endShown) return false;
  step("the-end");
  outcome_ = Outcome::finished;
  endAt_ = now + options_.lingerMs;
  return true;
}

// One touch at a time, the first that the screen offers in the order a story goes.
bool Autoplay::act(const Sighting& seen, double now) {
  restMs_ = kAfterTapMs;
  return answerRating(seen) || tapBook(seen) || touchGhost(seen) || startDrag(seen) || pressButton(seen, now);
}

// The rating question covers the window every fifth use; a parent answers it.
bool Autoplay::answerRating(const Sighting& seen) {
  if (!seen.notNow) return false;
  step("answer-rating-not-now");
  tap(centreOf(*seen.notNow));
  return true;
}

bool Autoplay::tapBook(const Sighting& seen) {
  if (seen.sceneName != StorySelectorScene::kName || seen.changing || !seen.selector ||
      seen.selector->isOpeningStory() || seen.books.empty())
    return false;
  if (options_.book < 1 || options_.book > static_cast<int>(seen.books.size())) {
    end(Outcome::stuck, "stuck: no book " + std::to_string(options_.book) + " on a shelf of " +
                            std::to_string(seen.books.size()));
    return true;
  }
  // A child swipes the shelf until the book is in front.
  const auto& scroller = seen.selector->scroller();
  if (scroller && scroller->getCurrentPanelNum() != options_.book) {
    step("swipe-to-book-" + std::to_string(options_.book));
    const double towards = scroller->getCurrentPanelNum() < options_.book ? -1 : 1;
    swipe_ = Swipe{.finger = centreOf(*seen.books[scroller->getCurrentPanelNum() - 1]),
                   .stepX = towards * StorySelectorScene::kPanelWidth / kSwipeSteps};
    touch(platform::TouchPhase::began, swipe_->finger);
    return true;
  }
  step("tap-book");
  tap(centreOf(*seen.books[options_.book - 1]));
  return true;
}

bool Autoplay::touchGhost(const Sighting& seen) {
  if (!seen.storyIsSteady() || seen.ghosts.empty()) return false;
  const auto& ghost = seen.ghosts[random_() % seen.ghosts.size()];
  chosenWords_.push_back(ghost->word);
  step("touch-ghost-" + dashed(ghost->word));
  tap(centreOf(*ghost));
  return true;
}

bool Autoplay::startDrag(const Sighting& seen) {
  if (seen.letters.empty()) return false;
  const auto& letter = seen.letters.front();
  step("drag-letter-" + letter->getLetter());
  drag_ = Drag{.letter = letter, .hole = freeHoleOf(*letter), .start = centreOf(*letter)};
  touch(platform::TouchPhase::began, drag_->start);
  return true;
}

// The finger keeps its hold on the letter where it took it, so the letter's centre ends over the
// hole's.
void Autoplay::continueDrag(double now) {
  Drag& drag = *drag_;
  const auto letter = drag.letter.lock();
  const auto hole = drag.hole.lock();
  if (!letter || !hole || !letter->isOnStage()) {
    touch(platform::TouchPhase::cancelled, drag.finger);
    drag_.reset();
    return;
  }
  if (drag.move == 0 && now < finger_->landedAt + kLiftMs) return;
  if (drag.move == 0) {
    const Point lifted = centreOf(*letter), target = centreOf(*hole);
    drag.finger = {target.x - (lifted.x - drag.start.x), target.y - (lifted.y - drag.start.y)};
  }
  if (drag.move < kCarryFrames) {
    const double f = static_cast<double>(++drag.move) / kCarryFrames;
    touch(platform::TouchPhase::moved, {drag.start.x + (drag.finger.x - drag.start.x) * f,
                                        drag.start.y + (drag.finger.y - drag.start.y) * f});
    return;
  }
  touch(platform::TouchPhase::ended, drag.finger);
  drag_.reset();
  restMs_ = kAfterDropMs;
}

// Next when a scene's clip has ended; Full video once, after the last scene.
// A button stays until the step it starts has faded the view out: it is pressed once, unless it
// is still there long after.
bool Autoplay::pressButton(const Sighting& seen, double now) {
  if (const auto last = pressed_.lock(); last && last != seen.next && last != seen.fullVideo)
    pressed_.reset();
  if (!seen.storyIsSteady()) return false;
  const bool fullVideo = !seen.next && seen.fullVideo && !fullVideoPressed_;
  const auto& button = fullVideo ? seen.fullVideo : seen.next;
  if (!button) return false;
  if (pressed_.lock() == button && now < finger_->landedAt + kButtonPatienceMs) return false;
  step(fullVideo ? "press-full-video" : "press-next");
  tap(centreOf(*button));
  pressed_ = button;
  fullVideoPressed_ = fullVideoPressed_ || fullVideo;
  restMs_ = kAfterPressMs;
  return true;
}

// The full video has taken over once its button has gone.
void Autoplay::noteFullVideoScene(const Sighting& seen) {
  if (!fullVideoPressed_ || seen.fullVideo || !seen.story || seen.story->sceneNumber() == fullVideoScene_)
    return;
  fullVideoScene_ = seen.story->sceneNumber();
  step("full-video-scene-" + std::to_string(fullVideoScene_));
}

void Autoplay::step(const std::string& name) {
  steps_.push_back(name);
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", runtime_.now() / 1000);
  platform::logLine("autoplay: " + std::string(time) + " s " + name);
  if (options_.onStep) options_.onStep(name);
}

void Autoplay::end(Outcome outcome, const std::string& line) {
  outcome_ = outcome;
  platform::logLine("autoplay: " + line);
  if (options_.exitWhenDone) runtime_.requestExit();
}

// Touches arrive as a device's do: on the next turn of the loop.
void Autoplay::touch(platform::TouchPhase phase, Point at) {
  ++finger_->inFlight;
  platform::Runtime& runtime = runtime_;
  runtime_.post([&runtime, finger = finger_, phase, at] {
    --finger->inFlight;
    finger->landedAt = runtime.now();
    runtime.input().touch(phase, at.x, at.y, kFinger);
  });
}

void Autoplay::continueSwipe(double now) {
  if (now < finger_->landedAt + kSwipeStepMs) return;
  if (swipe_->move++ < kSwipeSteps) {
    swipe_->finger.x += swipe_->stepX;
    touch(platform::TouchPhase::moved, swipe_->finger);
    return;
  }
  touch(platform::TouchPhase::ended, swipe_->finger);
  swipe_.reset();
}

void Autoplay::tap(Point at) {
  touch(platform::TouchPhase::began, at);
  touch(platform::TouchPhase::ended, at);
}

}  // namespace app
