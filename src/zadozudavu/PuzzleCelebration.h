#pragma once
#include <functional>
#include <string>

#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"
#include "platform/core/Lifetime.h"
#include "platform/motion/Timer.h"
#include "platform/system/FileSystem.h"

namespace zadozudavu {

// The end of a solved puzzle: after a short wait the placed letters dance and children cheer, then
// the word is spoken, and the puzzle calls back once. Cheering stopped before its end ends the
// chain.
class PuzzleCelebration : private platform::Lifetime {
 public:
  static constexpr double kDelayMs = 800;

  struct Steps {
    std::function<void()> startDance;
    std::function<void()> stopDance;
    std::function<void()> completed;
  };

  void load(const std::string& wordAudioFile, platform::Directory wordDir);
  // Starts afresh.
  void start(Steps steps);
  // Every sound of the app has just been stopped: a celebration that was cheering or speaking says
  // the word again, so that the callback still comes once.
  void resumeAfterStop();
  // Ends it, stops and frees both sounds; nothing of it runs afterwards.
  void release();

 private:
  void begin();
  void onCheeringEnded(const platform::AudioCompletion& completion);
  void sayWord();
  void onWordEnded(const platform::AudioCompletion& completion);
  void finish(bool completed);

  enum class Stage { idle, waiting, cheering, speaking, over };
  platform::SoundHandle cheering_, word_;
  CMN::SoundChannel cheeringChannel_, wordChannel_;
  platform::TimerHandle timer_;
  Steps steps_;
  Stage stage_ = Stage::idle;
};

}  // namespace zadozudavu
