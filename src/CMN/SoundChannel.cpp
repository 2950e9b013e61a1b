/*
 * Starts sounds on the platform's audio and keeps the channel number together with the play's id,
 * so that stopping or asking after a play touches a channel only while it still carries that id.
 */
#include "CMN/SoundChannel.h"

#include <utility>

namespace CMN {

bool SoundChannel::play(platform::SoundHandle sound, int loops,
                        std::function<void(const platform::AudioCompletion&)> onComplete) {
  stop();
  return playAlongside(sound, loops, std::move(onComplete));
}

bool SoundChannel::playAlongside(platform::SoundHandle sound, int loops,
                                 std::function<void(const platform::AudioCompletion&)> onComplete) {
  const int channel = platform::audio().play(sound, {.loops = loops, .onComplete = std::move(onComplete)});
  if (channel == 0) {
    // Clearing the id as well makes isMine refuse all completions until a later play succeeds.
    channel_ = -1;
    playId_ = 0;
    return false;
  }
  channel_ = channel;
  playId_ = platform::audio().playId(channel);
  return true;
}

void SoundChannel::stop() {
  if (isPlaying()) platform::audio().stop(channel_);
  // playId_ stays, so isMine still accepts a completion of this play that arrives after the stop.
  channel_ = -1;
}

bool SoundChannel::isPlaying() const {
  return channel_ != -1 && playId_ != 0 && platform::audio().playId(channel_) == playId_;
}

}  // namespace CMN
