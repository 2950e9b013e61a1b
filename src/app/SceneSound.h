#pragma once
#include <string>

#include "CMN/SoundChannel.h"
#include "platform/audio/Audio.h"

namespace app {

// A sound of the story scene with its own channel, which is none whenever the sound is not playing.
class SceneSound {
 public:
  SceneSound() = default;
  ~SceneSound() { dispose(); }
  SceneSound(const SceneSound&) = delete;
  SceneSound& operator=(const SceneSound&) = delete;

  void load(const std::string& file);
  void loadStream(const std::string& file);
  // Stops the sound if it plays, then plays it once.
  void restart();
  void playForever();
  // Only when it is playing.
  void stop();
  // Stops it and refuses every later play: for a scene that is leaving the screen.
  void silence();
  void dispose();

  bool isPlaying() const { return channel_.isPlaying(); }
  bool isLoaded() const { return static_cast<bool>(sound_); }

 private:
  void play(int loops);

  platform::SoundHandle sound_;
  CMN::SoundChannel channel_;
  bool silenced_ = false;
};

}  // namespace app
