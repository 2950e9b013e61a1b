/*
 * Plays out the reward for a solved puzzle as a chain of stages, each started by the end of the
 * one before. start() waits on a timer, begin() starts the dance and the cheering, the end of the
 * cheering leads to sayWord(), and finish() closes the chain. stage_ ties the callbacks together:
 * a sound's completion counts only if its stage is current and its channel recognises it.
 */
#include "zadozudavu/PuzzleCelebration.h"

namespace zadozudavu {
namespace {

constexpr const char* kCheeringSound = "audio/SFX_KidsCheeringClapping.mp3";

void call(const std::function<void()>& fn) {
  if (fn) fn();
}

}  // namespace

void PuzzleCelebration::load(const std::string& wordAudioFile, platform::Directory wordDir) {
  cheering_ = platform::audio().loadSound(kCheeringSound);
  word_ = platform::audio().loadSound(wordAudioFile, wordDir);
}

void PuzzleCelebration::start(Steps steps) {
  steps_ = std::move(steps);
  cheeringChannel_.stop();
  platform::timer::cancel(timer_);
  // With the stage back at waiting, a late completion from a previous run is ignored.
  stage_ = Stage::waiting;
  timer_ = platform::timer::performWithDelay(
      kDelayMs, std::function<void()>(platform::guard(this, [this] { begin(); })));
}

// Without the cheering there is nothing to wait for: the callback comes at once.
void PuzzleCelebration::begin() {
  call(steps_.startDance);
  if (cheering_ &&
      cheeringChannel_.play(cheering_, 0, platform::guard(this, [this](const platform::AudioCompletion& c) {
                              onCheeringEnded(c);
                            }))) {
    stage_ = Stage::cheering;
    return;
  }
  stage_ = Stage::over;
  call(steps_.completed);
}

void PuzzleCelebration::onCheeringEnded(const platform::AudioCompletion& completion) {
  if (stage_ != Stage::cheering || !cheeringChannel_.isMine(completion)) return;
  cheeringChannel_.markFree();
  if (!completion.completed) {
    stage_ = Stage::over;
    return;
  }
  sayWord();
}

void PuzzleCelebration::sayWord() {
  stage_ = Stage::speaking;
  const bool playing = wordChannel_.play(
      word_, 0, platform::guard(this, [this](const platform::AudioCompletion& c) { onWordEnded(c); }));
  // A word that cannot be said must not hold the story up.
  if (!playing) finish(true);
}

void PuzzleCelebration::onWordEnded(const platform::AudioCompletion& completion) {
  if (stage_ != Stage::speaking || !wordChannel_.isMine(completion)) return;
  finish(completion.completed);
}

// The dance ends in either case; the completed callback comes only after a word that played to its
// end or could not be played. It is the last statement, so nothing here touches the object after
// the caller's code has run.
void PuzzleCelebration::finish(bool completed) {
  call(steps_.stopDance);
  wordChannel_.markFree();
  stage_ = Stage::over;
  if (completed) call(steps_.completed);
}

void PuzzleCelebration::resumeAfterStop() {
  if (stage_ == Stage::cheering || stage_ == Stage::speaking) sayWord();
}

void PuzzleCelebration::release() {
  platform::timer::cancel(timer_);
  // Each channel stops before its sound is freed.
  cheeringChannel_.stop();
  platform::audio().dispose(cheering_);
  wordChannel_.stop();
  platform::audio().dispose(word_);
  cheering_ = word_ = {};
  stage_ = Stage::over;
  endLifetime();
}

}  // namespace zadozudavu
