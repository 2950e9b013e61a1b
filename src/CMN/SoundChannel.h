#pragma once
#include <cstdint>
#include <functional>

#include "platform/audio/Audio.h"

namespace CMN {

// One play that its owner started: the channel (-1 when none) and the play's id. Channels are
// reused as soon as a sound ends, so the owner stops only its own play and counts only its own
// completions.
class SoundChannel {
 public:
  // Stops the owner's earlier play first. False, with the channel -1, when nothing could play.
  bool play(platform::SoundHandle sound, int loops = 0,
            std::function<void(const platform::AudioCompletion&)> onComplete = {});
  // As play, but an earlier play goes on to its end, no longer the owner's to stop: for an owner
  // whose plays may overlap and that silences them all by disposing of their sounds.
  bool playAlongside(platform::SoundHandle sound, int loops = 0,
                     std::function<void(const platform::AudioCompletion&)> onComplete = {});
  // Stops the play when it still runs; the channel is -1 afterwards.
  void stop();
  // True for the completion of the latest play.
  bool isMine(const platform::AudioCompletion& completion) const {
    return playId_ != 0 && completion.playId == playId_;
  }
  bool isPlaying() const;
  // The play ended by itself.
  void markFree() { channel_ = -1; }
  int channel() const { return channel_; }

 private:
  int channel_ = -1;
  std::uint64_t playId_ = 0;
};

}  // namespace CMN
