#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "platform/core/Lifetime.h"

namespace zadozudavu {

// The sounds of one letter creature, loaded by it and freed by it, and the sequences it says:
// "letter" says the name sound of each character in turn, "phonic" the phonic sound.
class LetterVoice : private platform::Lifetime {
 public:
  void load(const std::string& letter, const std::optional<std::string>& phonicFile);

  const std::vector<platform::SoundHandle>& letterSounds() const { return letterSounds_; }
  platform::SoundHandle phonicSound() const { return phonicSound_; }

  // Stops what plays, then plays the steps in order. A loop count of -1 repeats only the last step;
  // the steps before it play once.
  void play(const std::vector<std::string>& sequence, int loops);
  void stop();
  // Stops and frees every sound; nothing of the voice runs afterwards.
  void release();

 private:
  void playFromCurrentStep();
  std::optional<platform::SoundHandle> currentStepSound() const;
  int currentStepLoops() const;
  void nextStep();
  void onStepEnded(const platform::AudioCompletion& completion);

  std::vector<platform::SoundHandle> letterSounds_;
  platform::SoundHandle phonicSound_;
  CMN::SoundChannel channel_;
  std::vector<std::string> sequence_;
  int loops_ = 0;
  std::size_t step_ = 0;
  std::size_t letterSound_ = 0;  // which name sound a "letter" step is at
};

}  // namespace zadozudavu
