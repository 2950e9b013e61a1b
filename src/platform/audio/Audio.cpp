/*
 * Plays sounds on numbered channels and keeps the bookkeeping around the backend that makes them
 * heard. A loaded sound gets an id; play puts it on the first free channel under a new play id,
 * and a play id of 0 marks a channel as free. The end of a sound, whether reported by the backend
 * through onEnded or forced through halt, goes through finish, which frees the channel and hands
 * out the completion. Channel 0 stands for all channels in calls that use forChannels, and fades
 * advance in steps posted to the runtime's loop.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/system/FileSystem.h"

namespace platform {
namespace {
bool isPlayableType(const std::string& file) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot + 1);
  // The cast matters: tolower is undefined for a negative char, which a non-ASCII name can hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == "mp3" || ext == "wav" || ext == "ogg";
}

std::string prefix(const char* caller) {
  return std::string("audio.") + caller + "(): ";
}

RuntimeLocal<Audio>& slot() {
  static RuntimeLocal<Audio> local(
      [](Runtime& rt) { return std::make_unique<Audio>(rt, std::make_unique<HeadlessAudioBackend>(rt)); });
  return local;
}
}  // namespace

// The backend lives inside this object, so its end reports never outlive it.
Audio::Audio(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : runtime_(runtime), backend_(std::move(backend)) {
  backend_->setEndListener([this](int n, std::uint64_t playId) { onEnded(n, playId); });
  runtime_.addSystemListener(guard(this, [this](const SystemEvent& event) { onSystemEvent(event); }));
}

// Suspension uses its own flag, held, beside the caller's paused. A channel paused before the
// suspension stays silent after applicationResume, because only its held flag is cleared; one
// paused or resumed meanwhile follows its latest paused flag.
void Audio::onSystemEvent(const SystemEvent& event) {
  if (event.type == "applicationSuspend") {
    for (int n = 1; n <= kChannelCount; ++n) hold(n);
  } else if (event.type == "applicationResume") {
    for (int n = 1; n <= kChannelCount; ++n) {
      Channel& c = channels_[n];
      if (!c.held) continue;
      c.held = false;
      if (!c.paused) backend_->resume(n);
    }
  }
}

void Audio::hold(int n) {
  Channel& c = channels_[n];
  if (!c.playId || c.held) return;
  c.held = true;
  if (!c.paused) backend_->pause(n);
}

SoundHandle Audio::loadSound(const std::string& file, Directory dir) {
  return load(file, dir, false, "loadSound");
}

SoundHandle Audio::loadStream(const std::string& file, Directory dir) {
  return load(file, dir, true, "loadStream");
}

SoundHandle Audio::load(const std::string& file, Directory dir, bool stream, const char* caller) {
  if (!isPlayableType(file)) {
    logLine(prefix(caller) + "not an mp3, wav or ogg file: \"" + file + "\"");
    return {};
  }
  const auto path = runtime_.files().pathForFile(file, dir);
  // A decoder that fails says little about why; what is missing is told apart here.
  if (!path || !files::exists(*path) || files::isFolder(*path)) {
    logLine(prefix(caller) + "no such file: \"" + file + "\" in " + std::string(directoryName(dir)));
    return {};
  }
  const SoundHandle handle{nextSoundId_++};
  std::string whyNot;
  if (!backend_->load(handle.id, {file, *path, stream}, whyNot)) {
    logLine(prefix(caller) + "cannot decode \"" + file + "\", which is there: " + whyNot);
    return {};
  }
  sounds_.emplace(handle.id, file);
  return handle;
}

// Channels are halted before the sound is unloaded, so that none still plays it. Their completions
// are only posted by then and are dropped on delivery, since the id has left sounds_.
void Audio::dispose(SoundHandle sound) {
  if (!sounds_.contains(sound.id)) return;
  for (int n = 1; n <= kChannelCount; ++n) {
    if (channels_[n].playId && channels_[n].sound == sound) halt(n);
  }
  sounds_.erase(sound.id);
  backend_->unload(sound.id);
}

int Audio::play(SoundHandle sound, PlayOptions options) {
  if (!sounds_.contains(sound.id)) {
    logLine(prefix("play") + "the sound is not loaded (disposed of, or its load failed)");
    return 0;
  }
  int loops = options.loops;
  if (loops < -1) {
    logLine(prefix("play") + "bad loop count " + std::to_string(loops) + ", playing once");
    loops = 0;
  }
  const auto free =
      std::find_if(channels_.begin() + 1, channels_.end(), [](const Channel& c) { return !c.playId; });
  if (free == channels_.end()) {
    logLine(prefix("play") + "no free channel for \"" + sounds_[sound.id] + "\"");
    return 0;
  }
  const int n = static_cast<int>(free - channels_.begin());
  Channel& c = *free;
  c.playId = nextPlayId_++;
  c.sound = sound;
  c.paused = false;
  c.onComplete = std::move(options.onComplete);
  backend_->play(n, sound.id, loops, c.playId);
  // A sound started during suspension takes its channel but is paused at once, and goes on at
  // applicationResume.
  if (runtime_.isSuspended()) hold(n);
  return n;
}

std::uint64_t Audio::playId(int channel) const {
  const Channel* c = channelAt(channel);
  return c ? c->playId : 0;
}

int Audio::stop(int channel) {
  int stopped = 0;
  forChannels(channel, "stop", [&](int n, Channel& c) {
    if (!c.playId) return;
    halt(n);
    ++stopped;
  });
  return stopped;
}

void Audio::pause(int channel) {
  forChannels(channel, "pause", [&](int n, Channel& c) {
    if (!c.playId || c.paused) return;
    c.paused = true;
    if (!c.held) backend_->pause(n);
  });
}

void Audio::resume(int channel) {
  forChannels(channel, "resume", [&](int n, Channel& c) {
    if (!c.paused) return;
    c.paused = false;
    if (!c.held) backend_->resume(n);
  });
}

bool Audio::isChannelPlaying(int channel) const {
  const Channel* c = channelAt(channel);
  return c && c->playId && !c->paused;
}

bool Audio::isChannelActive(int channel) const {
  const Channel* c = channelAt(channel);
  return c && c->playId;
}

void Audio::setVolume(double volume, int channel) {
  forChannels(channel, "setVolume", [&](int n, Channel& c) {
    // Ends a running fade too, which would otherwise overwrite the new volume at its next step; a
    // fade-out cut short this way no longer stops the sound.
    c.fade.reset();
    applyVolume(n, volume);
  });
}

double Audio::getVolume(int channel) const {
  // Channel 0 gives the mean over all channels, free ones included.
  if (channel == 0) {
    double sum = 0;
    for (int n = 1; n <= kChannelCount; ++n) sum += channels_[n].volume;
    return sum / kChannelCount;
  }
  const Channel* c = channelAt(channel);
  return c ? c->volume : 0;
}

void Audio::fade(int channel, double volume, double timeMs) {
  forChannels(channel, "fade", [&](int n, Channel&) { startFade(n, volume, timeMs, false); });
}

void Audio::fadeOut(int channel, double timeMs) {
  forChannels(channel, "fadeOut", [&](int n, Channel& c) {
    if (c.playId) startFade(n, 0, timeMs, true);
  });
}

int Audio::playingChannelCount() const {
  return static_cast<int>(
      std::count_if(channels_.begin() + 1, channels_.end(), [](const Channel& c) { return c.playId != 0; }));
}

void Audio::forChannels(int n, const char* caller, const std::function<void(int, Channel&)>& fn) {
  if (n < 0 || n > kChannelCount) {
    logLine(prefix(caller) + "no channel " + std::to_string(n));
    return;
  }
  const int first = n == 0 ? 1 : n;
  const int last = n == 0 ? kChannelCount : n;
  for (int i = first; i <= last; ++i) fn(i, channels_[i]);
}

const Audio::Channel* Audio::channelAt(int n) const {
  return n >= 1 && n <= kChannelCount ? &channels_[n] : nullptr;
}

void Audio::halt(int n) {
  backend_->stop(n);
  finish(n, false);
}

// Frees the channel at once; a stopped sound's completion waits for the next turn of the loop.
void Audio::finish(int n, bool completed) {
  Channel& c = channels_[n];
  // Copied out before the channel is cleared: a completion that runs at once may call play and get
  // this same channel.
  const AudioCompletion event{completed, n, c.sound, c.playId};
  auto onComplete = std::move(c.onComplete);
  c.playId = 0;
  c.sound = {};
  c.paused = false;
  c.held = false;
  c.onComplete = nullptr;
  // A fade-out belongs to the sound that just ended and would otherwise silence and stop the next
  // one on this channel. A plain fade runs on, and the volume stays with the channel.
  if (c.fade && c.fade->stopAtEnd) c.fade.reset();
  if (!onComplete) return;
  auto deliver = [this, event, onComplete = std::move(onComplete)] {
    if (sounds_.contains(event.handle.id)) onComplete(event);
  };
  if (completed) {
    deliver();
  } else {
    runtime_.post(guard(this, std::move(deliver)));
  }
}

// The play id tells a late report from a current one: if play 7 was stopped and play 8 now holds
// the channel, a report for 7 changes nothing.
void Audio::onEnded(int n, std::uint64_t playId) {
  if (channelAt(n) && channels_[n].playId == playId) finish(n, true);
}

void Audio::applyVolume(int n, double volume) {
  const double v = std::clamp(volume, 0.0, 1.0);
  channels_[n].volume = v;
  backend_->setVolume(n, v);
}

// A new fade replaces the channel's running one and starts from the volume reached so far. A time
// of zero or less takes effect at once, which also keeps stepFades from dividing by zero.
void Audio::startFade(int n, double to, double timeMs, bool stopAtEnd) {
  Channel& c = channels_[n];
  if (timeMs <= 0) {
    c.fade.reset();
    applyVolume(n, to);
    if (stopAtEnd) halt(n);
    return;
  }
  c.fade = Fade{c.volume, std::clamp(to, 0.0, 1.0), runtime_.now(), timeMs, stopAtEnd};
  scheduleFadeStep();
}

// One posted step serves all channels, so several fades started in the same turn don't each add a
// step.
void Audio::scheduleFadeStep() {
  if (fadeStepPending_) return;
  fadeStepPending_ = true;
  runtime_.post(guard(this, [this] { stepFades(); }));
}

// One step a frame for every running fade, until none is left.
void Audio::stepFades() {
  fadeStepPending_ = false;
  bool running = false;
  for (int n = 1; n <= kChannelCount; ++n) {
    auto& fade = channels_[n].fade;
    if (!fade) continue;
    // Going from 0.8 to 0.2 in 600 ms, a step at 150 ms has done = 0.25 and sets 0.65. The cap at
    // 1 makes a late step land on the target instead of past it.
    const double done = std::min(1.0, (runtime_.now() - fade->start) / fade->time);
    applyVolume(n, fade->from + (fade->to - fade->from) * done);
    if (done < 1) {
      running = true;
      continue;
    }
    const bool stopAtEnd = fade->stopAtEnd;
    fade.reset();
    if (stopAtEnd && channels_[n].playId) halt(n);
  }
  if (running) scheduleFadeStep();
}

Audio& audio() {
  return slot().get();
}

// The new Audio starts with no loaded sounds and no busy channels, so a backend is to be installed
// before anything is loaded.
Audio& installAudioBackend(std::unique_ptr<AudioBackend> backend) {
  return slot().install(std::make_unique<Audio>(Runtime::current(), std::move(backend)));
}

}  // namespace platform
