#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Lifetime.h"

namespace platform {

class Runtime;

// What the headless backend was told, and when (the end of a play: when it ended by itself).
struct AudioRecord {
  enum class Kind { play, stop, pause, resume, volume, end };
  Kind kind = Kind::play;
  double time = 0;
  int channel = 0;
  std::string file;   // the sound on the channel; empty for volume
  int loops = 0;      // play
  double volume = 0;  // volume
};

// Plays nothing, but lets every sound last as long as its file does on the virtual clock, and
// records each play, stop and volume change for tests.
class HeadlessAudioBackend : public AudioBackend, private Lifetime {
 public:
  explicit HeadlessAudioBackend(Runtime& runtime);

  bool load(std::uint64_t sound, const SoundSource& source, std::string& whyNot) override;
  void unload(std::uint64_t sound) override { sounds_.erase(sound); }
  void play(int channel, std::uint64_t sound, int loops, std::uint64_t playId) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void setVolume(int channel, double volume) override;

  const std::vector<AudioRecord>& records() const { return records_; }
  std::vector<AudioRecord> records(AudioRecord::Kind kind) const;
  void clearRecords() { records_.clear(); }

 private:
  struct Sound {
    std::string file;
    double lengthMs;
  };
  struct Channel {
    std::uint64_t playId = 0;
    std::string file;
    double endsAt = -1;          // -1: plays for ever
    double remaining = 0;        // while paused
    std::uint64_t schedule = 0;  // a new schedule makes the older one void
    double volume = 1;
  };
  void scheduleEnd(int channel);
  void record(AudioRecord::Kind kind, int channel, int loops = 0);

  Runtime& runtime_;
  std::unordered_map<std::uint64_t, Sound> sounds_;
  std::array<Channel, Audio::kChannelCount + 1> channels_;
  std::vector<AudioRecord> records_;
};

// The headless backend of the current runtime's audio, or null when another one is installed.
HeadlessAudioBackend* headlessAudio();

}  // namespace platform
