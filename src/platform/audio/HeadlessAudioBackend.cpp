/*
 * Stands in for a sound device by arithmetic on the runtime's clock: loading measures a file,
 * playing works out an end time, and a callback posted for that time reports the end to the
 * listener. A posted callback is never taken back. Instead play, pause, resume and stop raise the
 * channel's schedule number, and a callback that carries an older number does nothing.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include <algorithm>

#include "platform/audio/SoundLength.h"
#include "platform/core/Runtime.h"

namespace platform {

HeadlessAudioBackend::HeadlessAudioBackend(Runtime& runtime) : runtime_(runtime) {}

bool HeadlessAudioBackend::load(std::uint64_t sound, const SoundSource& source, std::string& whyNot) {
  const auto length = soundLengthMs(source.path, whyNot);
  if (!length) return false;
  sounds_[sound] = {source.file, *length};
  return true;
}

void HeadlessAudioBackend::play(int channel, std::uint64_t sound, int loops, std::uint64_t playId) {
  const auto found = sounds_.find(sound);
  if (found == sounds_.end()) return;
  Channel& c = channels_[channel];
  c.playId = playId;
  c.file = found->second.file;
  // A 2000 ms sound started at 500 with loops 2 ends at 500 + 2000 * 3 = 6500.
  c.endsAt = loops < 0 ? -1 : runtime_.now() + found->second.lengthMs * (loops + 1);
  record(AudioRecord::Kind::play, channel, loops);
  scheduleEnd(channel);
}

void HeadlessAudioBackend::stop(int channel) {
  Channel& c = channels_[channel];
  c.playId = 0;
  ++c.schedule;
  // The channel keeps its file name after a stop, so this record still names the sound.
  record(AudioRecord::Kind::stop, channel);
}

void HeadlessAudioBackend::pause(int channel) {
  Channel& c = channels_[channel];
  // With endsAt 6500, a pause at 2500 keeps 4000, and a resume at 9000 moves the end to 13000. For
  // an endless play the difference means nothing, and resume passes over it because endsAt is
  // still -1.
  c.remaining = c.endsAt - runtime_.now();
  ++c.schedule;
  record(AudioRecord::Kind::pause, channel);
}

void HeadlessAudioBackend::resume(int channel) {
  Channel& c = channels_[channel];
  if (c.endsAt >= 0) c.endsAt = runtime_.now() + c.remaining;
  record(AudioRecord::Kind::resume, channel);
  scheduleEnd(channel);
}

void HeadlessAudioBackend::setVolume(int channel, double volume) {
  if (channels_[channel].volume == volume) return;
  channels_[channel].volume = volume;
  records_.push_back({AudioRecord::Kind::volume, runtime_.now(), channel, {}, 0, volume});
}

std::vector<AudioRecord> HeadlessAudioBackend::records(AudioRecord::Kind kind) const {
  std::vector<AudioRecord> out;
  std::copy_if(records_.begin(), records_.end(), std::back_inserter(out),
               [kind](const AudioRecord& r) { return r.kind == kind; });
  return out;
}

// The end is reported at its exact time: the first frame at or after it, before that frame's timers.
void HeadlessAudioBackend::scheduleEnd(int channel) {
  Channel& c = channels_[channel];
  const std::uint64_t schedule = ++c.schedule;
  if (c.endsAt < 0) return;
  runtime_.postAt(c.endsAt, guard(this, [this, channel, schedule] {
                    Channel& now = channels_[channel];
                    if (now.schedule != schedule || !now.playId) return;
                    const std::uint64_t playId = now.playId;
                    // Cleared before the report, so a listener that starts a new play on this
                    // channel does not have its id wiped.
                    now.playId = 0;
                    records_.push_back({AudioRecord::Kind::end, now.endsAt, channel, now.file});
                    reportEnd(channel, playId);
                  }));
}

void HeadlessAudioBackend::record(AudioRecord::Kind kind, int channel, int loops) {
  records_.push_back({kind, runtime_.now(), channel, channels_[channel].file, loops});
}

HeadlessAudioBackend* headlessAudio() {
  return dynamic_cast<HeadlessAudioBackend*>(&audio().backend());
}

}  // namespace platform
