/*
 * Plays named frame sequences with sound on one sprite. decorate must succeed first: it reads a
 * JSON array, and addClip turns its records into sprite sequences plus clips_ entries for sound,
 * offset and looping. playClip then selects a sequence, its sound and the caller's callbacks. A
 * clip ends through the sprite's "ended" event, or through finish after stopClip or a completed
 * fade. Both paths take the callbacks out of the shared state before calling onComplete, so a
 * callback can start the next clip.
 */
#include "CMN/VideoClipDecorator.h"

#include <nlohmann/json.hpp>

#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "CMN/SpriteLoader.h"
#include "platform/core/Lifetime.h"

namespace CMN {
namespace {

// Time per frame in milliseconds, about 15 frames a second.
constexpr double kFrameMs = 66;

// Absent, the empty text and anything else that is no number play once.
int loopParamOf(const nlohmann::json& record) {
  const auto found = record.find("loopParam");
  if (found == record.end() || !found->is_number()) return 1;
  return found->get<int>();
}

double numberOr(const nlohmann::json& record, const char* key, double fallback) {
  const auto found = record.find(key);
  return found != record.end() && found->is_number() ? found->get<double>() : fallback;
}

// Text comes back without its JSON quotes and other values as their JSON form, so the number 7 and
// the text "7" give the same id.
std::string textOf(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

bool VideoClipDecorator::decorate(const std::string& clipDataFile,
                                  std::optional<platform::Directory> directory) {
  file_ = clipDataFile;
  directory_ = directory;
  KPUtil::logDebug("loadClipData() " + clipDataFile);
  // The clip data comes from the resource folder; the directory argument applies to the sprite
  // sheets and sounds.
  const auto text = KPUtil::readFileText(clipDataFile, platform::Directory::resource);
  // With exceptions turned off, malformed JSON gives a discarded value, which is no array.
  // Missing, malformed and empty files thus share the failure branch below.
  const auto data = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!data.is_array() || data.empty()) {
    KPUtil::logError("Can't load beaver animation clip data from : " + clipDataFile);
    KPUtil::logError("VideoClipDecorator - There are no clip data for " + clipDataFile);
    return false;
  }
  std::vector<platform::SpriteSequence> sequences;
  for (std::size_t i = 0; i < data.size(); ++i) {
    // One record without a usable sheet fails the whole file, while a clip left without frames is
    // just skipped.
    if (!addClip(data[i], static_cast<int>(i) + 1, sequences)) return false;
  }
  if (sequences.empty()) return false;
  sprite_ = platform::newSprite(sequences.front().sheet, sequences);
  if (!sprite_) return false;
  // Half scale offsets the larger frames of a high-resolution sheet. The one scale covers the
  // whole sprite, and the flag is the one left by the last clip added.
  if (lastSheetIsHighRes_) sprite_->xScale = sprite_->yScale = 0.5;
  spriteListener_ = sprite_->addSpriteListener(
      platform::guard(this, [this](const platform::SpriteEvent& e) { onSpriteEvent(e); }));
  sprite_->setSequence(sequences.front().name);
  insert(sprite_);
  return true;
}

bool VideoClipDecorator::addClip(const nlohmann::json& record, int index,
                                 std::vector<platform::SpriteSequence>& sequences) {
  const auto sheetID = record.is_object() ? record.find("spriteSheetID") : record.end();
  if (!record.is_object() || sheetID == record.end() || !sheetID->is_string()) {
    const std::string value = sheetID != record.end() && record.is_object() ? textOf(*sheetID) : "nil";
    KPUtil::logError("Invalid SpriteSheet ID " + value + " in " + file_ + " clip # " + std::to_string(index));
    return false;
  }
  // Passing this ties the sheet request to the decorator; clean ends it with unregisterVideoClip.
  const auto info = SpriteLoader::getSpriteSheetInfo(sheetID->get<std::string>(), this, directory_);
  if (!info) return false;
  lastSheetIsHighRes_ = info->isHighRes;
  const std::string clipID = textOf(record.value("clipID", nlohmann::json("")));
  platform::SpriteSequence sequence{.name = clipID, .sheet = info->imageSheet};
  for (const auto& frame : record.value("frameData", nlohmann::json::array())) {
    // A frame is either an object with an id or just the name itself.
    const std::string name =
        frame.is_object() ? textOf(frame.value("id", nlohmann::json(""))) : textOf(frame);
    const auto number = info->frameNames.find(name);
    if (number == info->frameNames.end()) {
      KPUtil::logError("Bad frameData in ClipData.id=" + clipID + " : bad frameData.id = " + name);
      continue;
    }
    // find gives end() on anything but an object, so a bare name is held for one frame. A hold of
    // 3 adds the index three times, 3 * 66 = 198 ms; zero or less drops the frame.
    const int hold = static_cast<int>(numberOr(frame, "holdFrames", 1));
    for (int h = 0; h < hold; ++h) sequence.frames.push_back(number->second);
  }
  const int loop = loopParamOf(record);
  clips_[clipID] = Clip{.audioFile = record.contains("audioFile") && record["audioFile"].is_string()
                                         ? std::optional<std::string>(record["audioFile"].get<std::string>())
                                         : std::nullopt,
                        .xShift = numberOr(record, "xShift", 0),
                        .yShift = numberOr(record, "yShift", 0),
                        .loopParam = loop};
  // A clip without a frame the sheet knows cannot be shown; playing it reports a bad id.
  if (sequence.frames.empty()) {
    clips_.erase(clipID);
    return true;
  }
  // The time is for one pass through the sequence: ten frames, held ones counted again, take 660
  // ms.
  sequence.time = kFrameMs * static_cast<double>(sequence.frames.size());
  // The sign of loopParam picks the direction and its size the count: -3 bounces with a count of
  // 3, 3 runs forward with a count of 3, and 0 loops for ever.
  sequence.loopDirection = loop < 0 ? "bounce" : "forward";
  sequence.loopCount = loop < 0 ? -loop : loop;
  sequences.push_back(std::move(sequence));
  return true;
}

void VideoClipDecorator::playClip(const std::string& clipID, PlayClipOptions options) {
  KPUtil::logDebug("ClipVideoDecorator:playClip : " + clipID + " from " + file_ + " callbackFxn " +
                   (options.onComplete ? "function" : std::string(KPUtil::kNoneText)));
  // A finished fade-out leaves the group invisible, and finish does not undo that.
  alpha = 1;
  const auto clip = clips_.find(clipID);
  // An unknown id is reported at once through the new onComplete. The clip playing before, its
  // sound and its callbacks stay as they are.
  if (clip == clips_.end() || !sprite_) {
    KPUtil::logError("ClipVideoDecorator.playClip - bad clipID: " + clipID +
                     ". It doesn't exist for clipDataFile: " + file_);
    if (options.onComplete) options.onComplete(clipID, "badID");
    return;
  }
  switchSound(clip->second);
  sprite_->pause();
  sprite_->setSequence(clipID);
  sprite_->x = clip->second.xShift;
  sprite_->y = clip->second.yShift;
  if (options.timeScale) sprite_->timeScale = KPUtil::boundNumber(*options.timeScale, 0.05, 20);
  // The id and callbacks are in place before play, so sprite events from the new clip find them.
  // The callbacks of a clip interrupted here are overwritten without being called.
  current_ = clipID;
  callbacks_ = std::move(options);
  sprite_->play();
}

// Two endless clips with one sound share it across the switch, so the sound does not restart.
void VideoClipDecorator::switchSound(const Clip& next) {
  // soundLoopParam_ belongs to the sound now on the channel. Both it and the next clip must be
  // endless, since a counted sound would stop at the wrong moment for the new clip.
  const bool keep = channel_.isPlaying() && next.loopParam == 0 && soundLoopParam_ == 0 && next.audioFile &&
                    next.audioFile == soundFile_;
  if (keep) return;
  stopSound();
  if (next.audioFile) playSound(next);
}

void VideoClipDecorator::playSound(const Clip& clip) {
  sound_ = platform::audio().loadSound(*clip.audioFile, directory_.value_or(platform::Directory::resource));
  // A sound that cannot be loaded leaves the clip playing silently.
  if (!sound_) return;
  soundFile_ = clip.audioFile;
  soundLoopParam_ = clip.loopParam;
  // Loops count the plays after the first: for ever, n plays, or twice for a back-and-forth clip.
  const int loops = clip.loopParam == 0 ? -1 : clip.loopParam > 0 ? clip.loopParam - 1 : 1;
  channel_.play(sound_, loops, platform::guard(this, [this](const platform::AudioCompletion& c) {
                  // A completion for another use of the channel must not release this sound. One
                  // that was cut short is ignored too, because stopSound does its own disposing.
                  if (!channel_.isMine(c) || !c.completed) return;
                  // Volume is set per channel, so a fade or setVolume would otherwise carry over
                  // to the channel's next sound.
                  platform::audio().setVolume(1, c.channel);
                  channel_.markFree();
                  platform::audio().dispose(sound_);
                  sound_ = {};
                  soundFile_.reset();
                }));
}

// The volume is restored while the channel number is still held, and the sound is disposed of
// after the channel has stopped using it.
void VideoClipDecorator::stopSound() {
  if (channel_.isPlaying()) platform::audio().setVolume(1, channel_.channel());
  channel_.stop();
  platform::audio().dispose(sound_);
  sound_ = {};
  soundFile_.reset();
}

void VideoClipDecorator::onSpriteEvent(const platform::SpriteEvent& event) {
  if (auto onEvent = callbacks_.onSpriteEvent) onEvent(event);
  if (event.phase != "ended") return;
  // The frames decide the length of a clip: a longer sound is cut off here.
  stopSound();
  const std::string name = current_.value_or("");
  // Taken out and cleared before the call. Clearing afterwards would wipe the id and callbacks of
  // a clip started from within onComplete.
  auto onComplete = std::move(callbacks_.onComplete);
  current_.reset();
  callbacks_ = {};
  if (onComplete) onComplete(name, "stopped");
}

void VideoClipDecorator::stopClip() {
  if (!isPlaying()) return;
  finish();
}

// Common end of stopClip and fadeOut. The sprite must exist; stopClip gets past isPlaying only
// with a sprite, since playClip starts no sound without one.
void VideoClipDecorator::finish() {
  stopSound();
  platform::transition::cancel(fade_);
  fade_ = {};
  sprite_->pause();
  // Selecting the same sequence again rewinds it to its first frame.
  sprite_->setSequence(sprite_->sequence());
  sprite_->timeScale = 1;
  auto onComplete = std::move(callbacks_.onComplete);
  callbacks_ = {};
  // current_ stays set here, unlike after a natural end, so getCurrClipID still names the stopped
  // clip and resumeClip can play it.
  if (onComplete) onComplete(current_.value_or(sprite_->sequence()), "stopped");
}

void VideoClipDecorator::resetClip(const std::optional<std::string>& clipID) {
  if (!sprite_) return;
  // The sound stops before the id is checked, so even a bad id silences the current clip.
  stopSound();
  const std::string name = clipID.value_or(sprite_->sequence());
  const auto clip = clips_.find(name);
  if (clip == clips_.end()) {
    KPUtil::logError("VideoClipDecorator.resetClip() bad clipID: " + name);
    return;
  }
  sprite_->setSequence(name);
  sprite_->pause();
  sprite_->timeScale = 1;
  sprite_->x = clip->second.xShift;
  sprite_->y = clip->second.yShift;
  // The waiting onComplete is dropped, so its caller hears nothing about the reset.
  callbacks_ = {};
}

void VideoClipDecorator::fadeOut(const ClipFadeOptions& options) {
  // A set handle means a fade is running, which is why completion, finish and clean empty it.
  if (fade_) {
    KPUtil::logError("Already fading out a clip, can't fade out another one");
    return;
  }
  if (channel_.isPlaying()) platform::audio().fade(channel_.channel(), 0, options.time);
  // shared_from_this requires this object to be owned by a shared_ptr. Sound and picture fade over
  // the same time.
  fade_ = platform::transition::to(shared_from_this(), {.alpha = 0,
                                                        .time = options.time,
                                                        .transition = options.transitionType,
                                                        .onComplete = platform::guard(this, [this] {
                                                          // Emptied first, so finish does not cancel the
                                                          // transition whose completion is running.
                                                          fade_ = {};
                                                          if (sprite_) finish();
                                                        })});
}

void VideoClipDecorator::pauseClip() {
  if (sprite_) sprite_->pause();
  if (channel_.isPlaying()) platform::audio().pause(channel_.channel());
}

void VideoClipDecorator::resumeClip() {
  // After a natural end current_ is empty, so there is nothing to resume.
  if (!current_ || !sprite_) {
    KPUtil::logDebug("resumeClip() No currently running Clip. Nothing to resume");
    return;
  }
  sprite_->play();
  if (channel_.channel() != -1) platform::audio().resume(channel_.channel());
}

// Playback continues from the given frame, even if the clip was paused; the sound is not moved
// along.
void VideoClipDecorator::setCurrFrame(int frame) {
  if (!sprite_) return;
  sprite_->setFrame(frame);
  sprite_->play();
}

// The value does not outlast the current sound: completion and stopSound both put the channel back
// to 1.
void VideoClipDecorator::setVolume(double volume) {
  if (channel_.channel() != -1 && platform::audio().isChannelActive(channel_.channel())) {
    platform::audio().setVolume(volume, channel_.channel());
  }
}

bool VideoClipDecorator::isPlaying() const {
  return (sprite_ && sprite_->isPlaying()) || channel_.isPlaying();
}

void VideoClipDecorator::clean() {
  KPUtil::logDebug("VideoClipDecorator.clean(" + file_ + ")");
  // The fade goes first, so that its completion cannot call finish on a removed sprite. Cleaning
  // does not call onComplete.
  platform::transition::cancel(fade_);
  fade_ = {};
  if (sprite_) {
    sprite_->removeSpriteListener(spriteListener_);
    sprite_->pause();
    sprite_->removeSelf();
  }
  Group::clean();
  stopSound();
  // Comes after the sprite that draws from the sheets has been removed.
  SpriteLoader::unregisterVideoClip(this);
}

}  // namespace CMN
