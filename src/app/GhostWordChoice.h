#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMN/SpriteSheet.h"
#include "app/AudioTextSynchDecorator.h"
#include "app/Ghost.h"
#include "app/SceneSound.h"
#include "app/StoryData.h"
#include "platform/core/Lifetime.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/particles/ParticleSystem.h"
#include "zadozudavu/PuzzlePlayDecorator.h"

namespace app {

// What the word choice works on: the story scene's layers and pictures once they exist, and the
// sounds and effects the scene owns for as long as it lives. The story's progress stays the scene's:
// the choice only reports that a blank was filled.
struct GhostWordChoiceContext {
  std::shared_ptr<platform::Group> playLayer;
  std::shared_ptr<platform::Group> puzzleLayer;
  std::shared_ptr<platform::Image> puzzleBackground;  // null when its picture failed to load
  const CMN::SpriteSheet* interfaceSheet = nullptr;
  SceneSound& ghostEntrance;
  SceneSound& ghostTouch;
  SceneSound& magicSpell;
  platform::particles::ParticleSystem& particles;
  platform::FilePlace storyFiles;  // where the ghost sheet and the words' sounds lie
  // The chosen word is in the story data and, unless puzzles are skipped, has flown into its blank.
  std::function<void()> onBlankFilled;
};

// The choice of the word for each blank of a story scene: the words come in on ghosts, the touched
// ghost's word is written into the story data and spelled in a letter puzzle, and the spelled word
// flies into the blank of the text.
class GhostWordChoice : public platform::Lifetime {
 public:
  static constexpr double kEntranceMs = 2500;
  static constexpr double kFadeMs = 1000;
  static constexpr double kPuzzleStartMs = 600;
  static constexpr double kFlightMs = 1000;
  static constexpr double kFlightScale = 0.25;

  explicit GhostWordChoice(GhostWordChoiceContext context) : context_(std::move(context)) {}

  // Removes the previous ghosts and brings in those of blank `blankNumber` (counted from 1 over the
  // scene's blanks in text order); says whether it made any. Blank 1 loads the scene's word sheet.
  // The chosen word flies to its blank in `text`, the story text now shown.
  bool presentBlank(SceneRecord& scene, int blankNumber, std::weak_ptr<AudioTextSynchDecorator> text);
  bool onGhostTouch(platform::TouchEvent& event, const std::shared_ptr<Ghost>& ghost);
  void onPuzzleCompleted();

  // The scene's destroy takes these apart in its own order.
  void cancelPuzzleStartTimer();
  void unloadGhostSheet();
  void removeGhosts();
  void cleanPuzzle();
  // Nothing that was handed out runs any more.
  void release() { endLifetime(); }

  const std::vector<std::shared_ptr<Ghost>>& ghosts() const { return ghosts_; }
  const std::shared_ptr<zadozudavu::PuzzlePlayDecorator>& puzzle() const { return puzzle_; }

 private:
  void loadGhostSheet(const std::string& moduleName);
  std::shared_ptr<Ghost> makeGhost(const WordChoice& choice, double x, double y);
  void bringInGhosts();
  void arrive(const std::shared_ptr<Ghost>& ghost);
  void choose(const Ghost& touched);
  void fadeGhosts();
  void startPuzzle(const WordChoice& choice, platform::Point smokeAt);
  void flyWordIntoBlank();
  void finishFlight();

  GhostWordChoiceContext context_;
  std::vector<std::shared_ptr<Ghost>> ghosts_;
  std::optional<CMN::SpriteSheet> ghostSheet_;
  TextSegment* blank_ = nullptr;
  std::weak_ptr<AudioTextSynchDecorator> text_;
  std::shared_ptr<zadozudavu::PuzzlePlayDecorator> puzzle_;
  platform::TimerHandle puzzleStartTimer_;
  // Each step cancels what the same step started before.
  std::vector<platform::TransitionHandle> entrance_, fade_, flight_;
};

// The blank at `blankNumber` among the scene's blanks in text order; null past the last.
TextSegment* findBlank(SceneRecord& scene, int blankNumber);

}  // namespace app
