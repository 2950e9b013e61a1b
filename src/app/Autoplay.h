#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/input/TouchEvent.h"

namespace platform {
class DisplayObject;
class Runtime;
}  // namespace platform

namespace CMN {
class ButtonDecorator;
}

namespace zadozudavu {
class PuzzleLetterDecorator;
class PuzzleHoleDecorator;
}  // namespace zadozudavu

namespace app {

struct AutoplayOptions {
  std::uint64_t seed = 1;  // picks the words, so different seeds play different stories
  int book = 1;            // the book on the shelf it opens, counted from 1
  // Story time in which nothing on screen moves the story on before the run counts as stuck.
  double stuckAfterMs = 60000;
  // How long "The" "End" stays before the run is over.
  double lingerMs = 2000;
  // Asks the runtime to end once the run is over, finished or stuck.
  bool exitWhenDone = true;
  // Called as each step begins, with its name ("tap-book", "touch-ghost-cat", ...).
  std::function<void(const std::string& step)> onStep;
};

// Plays a built-in story by itself as a child would: taps its book on the shelf, touches a ghost
// for every blank, drags each letter into its hole, waits for each clip and presses Next, and after
// the last scene plays the full video to "The" "End". It looks at the display tree once a frame and
// touches what it finds with the touches a finger makes, so it runs on the virtual clock as on the
// wall clock. Each step is logged as one line.
class Autoplay {
 public:
  enum class Outcome { playing, finished, stuck };

  Autoplay(platform::Runtime& runtime, AutoplayOptions options = {});
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  Outcome outcome() const { return outcome_; }
  // 0 once "The" "End" has been shown; 1 while the story is unfinished or stuck.
  int exitCode() const { return outcome_ == Outcome::finished ? 0 : 1; }
  const std::vector<std::string>& steps() const { return steps_; }
  // The word chosen for each blank, in the order they were chosen.
  const std::vector<std::string>& chosenWords() const { return chosenWords_; }

 private:
  struct Sighting;
  // A letter carried to its hole over several frames.
  struct Drag {
    std::weak_ptr<zadozudavu::PuzzleLetterDecorator> letter;
    std::weak_ptr<zadozudavu::PuzzleHoleDecorator> hole;
    platform::Point start, finger;
    int move = 0;
  };
  // The shelf dragged along by one panel.
  struct Swipe {
    platform::Point finger;
    double stepX = 0;
    int move = 0;
  };
  // The touches posted and not yet delivered, and when the last one landed.
  struct Finger {
    int inFlight = 0;
    double landedAt = 0;
  };

  void onFrame(double now);
  void watchProgress(const Sighting& seen, double now);
  bool finish(const Sighting& seen, double now);
  bool act(const Sighting& seen, double now);
  bool answerRating(const Sighting& seen);
  bool tapBook(const Sighting& seen);
  bool touchGhost(const Sighting& seen);
  bool startDrag(const Sighting& seen);
  void continueDrag(double now);
  void continueSwipe(double now);
  bool pressButton(const Sighting& seen, double now);
  void noteFullVideoScene(const Sighting& seen);

  void step(const std::string& name);
  void end(Outcome outcome, const std::string& line);
  void touch(platform::TouchPhase phase, platform::Point at);
  void tap(platform::Point at);

  platform::Runtime& runtime_;
  AutoplayOptions options_;
  std::mt19937_64 random_;
  int frameListener_ = 0;
  Outcome outcome_ = Outcome::playing;
  std::vector<std::string> steps_;
  std::vector<std::string> chosenWords_;
  std::optional<Drag> drag_;
  std::optional<Swipe> swipe_;
  std::shared_ptr<Finger> finger_ = std::make_shared<Finger>();
  double restMs_ = 0;
  std::weak_ptr<CMN::ButtonDecorator> pressed_;
  double lastProgressAt_ = 0;
  std::string lastProgress_;
  bool fullVideoPressed_ = false;
  int fullVideoScene_ = 0;
  double endAt_ = 0;
};

}  // namespace app
