/*
 * Keeps one sound and its channel together: each load disposes of the previous sound first, and
 * both ways of playing pass through one check.
 */
#include "app/SceneSound.h"

#include "platform/core/Runtime.h"

namespace app {

void SceneSound::load(const std::string& file) {
  dispose();
  sound_ = platform::audio().loadSound(file);
}

void SceneSound::loadStream(const std::string& file) {
  dispose();
  sound_ = platform::audio().loadStream(file);
}

void SceneSound::restart() {
  play(0);
}

void SceneSound::playForever() {
  play(-1);
}

void SceneSound::play(int loops) {
  if (!sound_ || silenced_) return;
  // Audio drops the completions of a disposed sound, so this never reaches a destroyed owner.
  channel_.play(sound_, loops, [this](const platform::AudioCompletion& done) {
    // A completion can belong to an earlier play, which must not free the current one's channel.
    if (channel_.isMine(done)) channel_.markFree();
  });
}

void SceneSound::stop() {
  channel_.stop();
}

void SceneSound::silence() {
  stop();
  silenced_ = true;
}

void SceneSound::dispose() {
  // Without a runtime there is no audio to call.
  if (!sound_ || !platform::Runtime::exists()) return;
  stop();
  platform::audio().dispose(sound_);
  sound_ = {};
}

}  // namespace app
