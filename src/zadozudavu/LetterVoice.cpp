/*
 * Plays a sequence of named steps on one channel, each sound starting when the one before it ends.
 * step_ is the place in the sequence and letterSound_ the place inside a "letter" step, which can
 * hold several sounds. load() supplies the sounds the steps refer to, and release() disposes of
 * them.
 */
#include "zadozudavu/LetterVoice.h"

#include "CMN/KPUtil/Log.h"
#include "zadozudavu/LetterFiles.h"

namespace zadozudavu {

void LetterVoice::load(const std::string& letter, const std::optional<std::string>& phonicFile) {
  // One name sound per character, in order, so a two-character string gives its "letter" step two
  // sounds.
  for (char c : letter) letterSounds_.push_back(platform::audio().loadSound(letterNameSoundFile(c)));
  if (phonicFile) phonicSound_ = platform::audio().loadSound(phonicSoundFile(*phonicFile));
}

void LetterVoice::play(const std::vector<std::string>& sequence, int loops) {
  if (sequence.empty()) return;
  // Has to precede the assignments, because stop() clears sequence_.
  stop();
  sequence_ = sequence;
  loops_ = loops;
  step_ = 0;
  letterSound_ = 0;
  playFromCurrentStep();
}

// A step that cannot play is passed over, so one missing sound does not silence the rest.
void LetterVoice::playFromCurrentStep() {
  while (step_ < sequence_.size()) {
    const auto sound = currentStepSound();
    if (sound && channel_.play(*sound, currentStepLoops(),
                               platform::guard(this, [this](const platform::AudioCompletion& completion) {
                                 onStepEnded(completion);
                               }))) {
      return;
    }
    nextStep();
  }
}

std::optional<platform::SoundHandle> LetterVoice::currentStepSound() const {
  const std::string& id = sequence_[step_];
  if (id == "phonic") return phonicSound_;
  if (id == "letter") {
    if (letterSound_ < letterSounds_.size()) return letterSounds_[letterSound_];
    return std::nullopt;
  }
  CMN::KPUtil::logError("letterDecorator.playAudio() bad sequence ID " + id);
  return std::nullopt;
}

int LetterVoice::currentStepLoops() const {
  if (loops_ != -1) return loops_;
  // With loops at -1, "letter" then "phonic" plays the first once and repeats the second without
  // end.
  return step_ + 1 == sequence_.size() ? -1 : 0;
}

void LetterVoice::nextStep() {
  // The step stays the same until its last name sound has had its turn.
  if (sequence_[step_] == "letter" && letterSound_ + 1 < letterSounds_.size()) {
    ++letterSound_;
    return;
  }
  ++step_;
  letterSound_ = 0;
}

// Only the latest play's own end moves the sequence on; a stopped play ends it.
void LetterVoice::onStepEnded(const platform::AudioCompletion& completion) {
  if (!completion.completed || !channel_.isMine(completion)) return;
  // Frees the channel before the next sound is played on it.
  channel_.markFree();
  nextStep();
  playFromCurrentStep();
}

void LetterVoice::stop() {
  channel_.stop();
  sequence_.clear();
}

void LetterVoice::release() {
  // Playback ends before the sounds it may be using are disposed of.
  stop();
  for (const auto sound : letterSounds_) platform::audio().dispose(sound);
  platform::audio().dispose(phonicSound_);
  letterSounds_.clear();
  phonicSound_ = {};
  endLifetime();
}

}  // namespace zadozudavu
