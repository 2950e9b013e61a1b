#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/system/FileSystem.h"

namespace platform {

class Runtime;

// A small value naming a loaded sound; holding one keeps nothing alive, disposing twice is harmless.
struct SoundHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SoundHandle&) const = default;
};

struct AudioCompletion {
  bool completed = false;  // true when the sound ended by itself, false when it was stopped
  int channel = 0;
  SoundHandle handle;
  // Unique to one play, so that an owner can tell an earlier play's completion on a reused channel
  // from its own.
  std::uint64_t playId = 0;
};

struct PlayOptions {
  int loops = 0;  // 0 plays once, -1 for ever, n plays n + 1 times
  std::function<void(const AudioCompletion&)> onComplete;
};

// Sounds on channels 1 to 32. While the app is suspended no channel plays: each carries on where it
// was when the app resumes. `play` takes the lowest free channel; where a channel is asked for,
// 0 means every channel. Completions always come on a later turn of the loop, also those caused by
// `stop`, and never for a sound that has been disposed of by then. A channel's volume is its own
// and outlives the sounds played on it.
class Audio : private Lifetime {
 public:
  static constexpr int kChannelCount = 32;

  Audio(Runtime& runtime, std::unique_ptr<AudioBackend> backend);

  // Files are mp3, wav or ogg. None, with a log line, when the file cannot be loaded.
  SoundHandle loadSound(const std::string& file, Directory dir = Directory::resource);
  SoundHandle loadStream(const std::string& file, Directory dir = Directory::resource);
  void dispose(SoundHandle sound);

  // The channel the sound plays on, or 0 when nothing plays.
  int play(SoundHandle sound, PlayOptions options = {});
  // The play now on a channel, 0 when it is free.
  std::uint64_t playId(int channel) const;
  // Returns how many channels were stopped.
  int stop(int channel);
  void pause(int channel);
  void resume(int channel);
  bool isChannelPlaying(int channel) const;  // playing and not paused
  bool isChannelActive(int channel) const;   // playing or paused

  void setVolume(double volume, int channel);
  // For channel 0, the mean of all channels.
  double getVolume(int channel) const;
  // Moves the volume over timeMs; an explicit setVolume cancels it.
  void fade(int channel, double volume, double timeMs);
  // Fades a playing channel to 0, then stops it; its volume stays 0.
  void fadeOut(int channel, double timeMs);

  // For leak checks.
  int loadedSoundCount() const { return static_cast<int>(sounds_.size()); }
  int playingChannelCount() const;  // active channels, paused ones included

  AudioBackend& backend() { return *backend_; }

 private:
  struct Fade {
    double from, to, start, time;
    bool stopAtEnd;
  };
  struct Channel {
    std::uint64_t playId = 0;
    SoundHandle sound;
    bool paused = false;  // by the app
    bool held = false;    // while the app is suspended
    double volume = 1;
    std::function<void(const AudioCompletion&)> onComplete;
    std::optional<Fade> fade;
  };

  SoundHandle load(const std::string& file, Directory dir, bool stream, const char* caller);
  // Runs fn for channel n, or for every channel when n is 0; logs a bad number.
  void forChannels(int n, const char* caller, const std::function<void(int, Channel&)>& fn);
  const Channel* channelAt(int n) const;
  void halt(int n);
  void finish(int n, bool completed);
  void onSystemEvent(const SystemEvent& event);
  void hold(int n);
  void onEnded(int n, std::uint64_t playId);
  void applyVolume(int n, double volume);
  void startFade(int n, double to, double timeMs, bool stopAtEnd);
  void scheduleFadeStep();
  void stepFades();

  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
  std::array<Channel, kChannelCount + 1> channels_;        // index 0 unused
  std::unordered_map<std::uint64_t, std::string> sounds_;  // loaded sounds and their file names
  std::uint64_t nextSoundId_ = 1;
  std::uint64_t nextPlayId_ = 1;
  bool fadeStepPending_ = false;
};

// The current runtime's audio; a runtime without its own gets the headless backend.
Audio& audio();
// Gives the current runtime audio on another backend.
Audio& installAudioBackend(std::unique_ptr<AudioBackend> backend);

}  // namespace platform
