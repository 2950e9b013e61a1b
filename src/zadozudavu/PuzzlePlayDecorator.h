#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/display/Group.h"
#include "platform/input/TouchEvent.h"
#include "platform/system/FileSystem.h"
#include "zadozudavu/HintArrowDecorator.h"
#include "zadozudavu/LetterScatter.h"
#include "zadozudavu/PuzzleCelebration.h"
#include "zadozudavu/PuzzleHoleDecorator.h"
#include "zadozudavu/PuzzleLetterDecorator.h"

namespace zadozudavu {

struct PuzzleOptions {
  std::function<void()> puzzleCompletedCallbackFxn;
  std::optional<double> wordWidth;  // default kScreenWidth - 60
  double wordX = 0, wordY = 0;
  double letterGutterWidth = 8;
  platform::Color holeOutlineColor{0.83, 0.68, 0.49, 1};
  platform::Color holeColor{0.9, 0.78, 0.62, 1};
  platform::Color holeHintColor{0.94, 0.9, 0.55, 1};
  platform::Color hintArrowColor{1, 0, 0, 0.7};
  bool showHintImmediately = false;
  std::optional<PuzzleBoundary> puzzleBoundary;
  // One string per position, " " for a space; absent: the word's single characters.
  std::optional<std::vector<std::string>> wordArray;
  std::optional<platform::Color> letterColor;
  // Per position of the word array, spaces included; a position without an entry uses 1.
  std::vector<int> phonicIdxArray;
  platform::Directory assetDir = platform::Directory::resource;
  double minTouchMargin = 0;
  // false pauses and true resumes the caller's music around a system resume.
  std::function<void(bool)> playBackgroundMusic;
};

struct GamePlayOptions {
  std::optional<double> gameAreaWidth;   // default kScreenWidth
  std::optional<double> gameAreaHeight;  // default kScreenHeight
  std::vector<AreaToAvoid> gameAreasToAvoid;
};

struct AddedLetter {
  bool added = false;
  std::shared_ptr<PuzzleLetterDecorator> letter;
};

// The spelling puzzle of one word: a row of letter-shaped holes, the word's letters scattered as
// creatures to be dragged into them, hint arrows, and a celebration when every hole is filled.
class PuzzlePlayDecorator : public platform::Group {
 public:
  static constexpr double kSpaceWidth = 47;
  static constexpr double kSpaceHeight = 100;
  static constexpr double kWordSideMargin = 30;
  static constexpr double kScatterMargin = 50;
  static constexpr double kLargestTilt = 45;

  void decorate(const std::string& word, const std::string& wordAudioFile, PuzzleOptions options = {});
  void startPuzzleGamePlay(GamePlayOptions options = {});

  const std::vector<std::shared_ptr<PuzzleLetterDecorator>>& getLetterObjs() const { return letters_; }
  const std::vector<std::shared_ptr<PuzzleHoleDecorator>>& getHoleObjs() const { return holes_; }
  double getWordScale() const { return scale_; }
  bool getIsPuzzleCompleted() const;
  // A new hidden letter for a random empty hole, neither placed nor started; none when every letter
  // hole is filled.
  AddedLetter addPuzzleLetterObj();
  void clean() override;

  const std::vector<std::shared_ptr<HintArrowDecorator>>& hintArrows() const { return arrows_; }
  double wordRowWidth() const { return rowWidth_; }

 private:
  void buildHoles();
  void layOutHoles(const std::vector<double>& widths);
  std::shared_ptr<PuzzleLetterDecorator> makeLetter(const std::string& letter, int phonicIdx);
  std::vector<std::shared_ptr<PuzzleHoleDecorator>> holesCarrying(const std::string& letter) const;
  int phonicIdxAt(std::size_t position) const;
  std::shared_ptr<HintArrowDecorator> createHintArrowObj();
  void destroyHintArrowObj(const std::shared_ptr<HintArrowDecorator>& arrow);
  void onLetterTouch(platform::TouchEvent& event);
  void checkCompletion();
  void onSystemResume();

  PuzzleOptions options_;
  std::vector<std::string> wordArray_;
  std::vector<std::shared_ptr<PuzzleHoleDecorator>> holes_;
  std::vector<std::shared_ptr<PuzzleLetterDecorator>> letters_;
  std::vector<std::shared_ptr<HintArrowDecorator>> arrows_;
  double scale_ = 1;
  double rowWidth_ = 0;
  PuzzleCelebration celebration_;
};

}  // namespace zadozudavu
