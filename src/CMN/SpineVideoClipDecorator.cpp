#include "CMN/SpineVideoClipDecorator.h"

#include <algorithm>
#include <utility>

#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "platform/core/Lifetime.h"
#include "platform/data/Zip.h"
#include "platform/display/Image.h"
#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/SkeletonJson.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN {
namespace {

using platform::Directory;
using platform::skeleton::Notice;

constexpr double kStartPollMs = 100;
constexpr double kStartDelayMs = 1;
constexpr double kUnpackPollMs = 20;
constexpr int kDocumentsSheetDir = 2;
constexpr double kBackgroundWidth = 595;
constexpr double kBackgroundHeight = 380;
constexpr std::string_view kBackgroundPrefix = "[BG]";
constexpr std::string_view kZipSuffix = ".zip";

platform::Runtime& runtime() {
  return platform::Runtime::current();
}

std::string cachesPath(const std::string& name) {
  return *runtime().files().pathForFile(name, Directory::caches);
}

std::string backgroundFile(const std::string& key) {
  return "bg_" + key.substr(kBackgroundPrefix.size()) + ".jpg";
}

}  // namespace

bool SpineVideoClipDecorator::decorate(SpineVideoClipOptions options) {
  KPUtil::logDebug("CMN_SpineVideoClipDecorator.decorate()");
  options_ = std::move(options);
  if (options_.audioFile)
    sound_ = platform::audio().loadSound(place().name(*options_.audioFile), options_.assetDir);
  loadSheets();
  readSkeletonFile();
  return true;
}

platform::FilePlace SpineVideoClipDecorator::sheetPlace() const {
  return options_.assetFolder.empty() ? platform::FilePlace{} : place();
}

void SpineVideoClipDecorator::loadSheets() {
  if (!options_.spriteSheets) return;
  const auto& names = *options_.spriteSheets;
  const auto& dirs = options_.spriteSheetsDirs;
  const bool dirsApply = dirs && dirs->size() == names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Directory dir =
        dirsApply && (*dirs)[i] == kDocumentsSheetDir ? Directory::documents : Directory::resource;
    auto sheet =
        options_.assetFolder.empty() ? loadSpriteSheet(names[i], dir) : loadSpriteSheet(names[i], place());
    if (sheet)
      sheets_.push_back(std::move(*sheet));
    else
      sheetRejected_ = true;
  }
}

// Each place's extracted files keep apart in the caches, as its files do in its folder.
std::string SpineVideoClipDecorator::cachedPath(const std::string& inner) const {
  return cachesPath(place().name(inner));
}

void SpineVideoClipDecorator::readSkeletonFile() {
  const std::string file = place().name(options_.jsonFile);
  if (!file.ends_with(kZipSuffix)) {
    if (const auto path = runtime().files().pathForFile(file, options_.assetDir)) {
      buildClip(*path);
    } else {
      fail("CMN_SpineVideoClipDecorator.decorate() no skeleton file " + file);
    }
    return;
  }
  // The archive holds its file by the name without the place's folder.
  const std::string inner = options_.jsonFile.substr(0, options_.jsonFile.size() - kZipSuffix.size());
  if (!KPUtil::doesFileExist(cachedPath(inner))) unzipJSONFile(file, inner);
  startUnpackPoll(inner);
}

// Extracts into the temporary folder and moves the file into the caches only when the whole
// archive has come out, so the unpack poll never reads a half-written file.
void SpineVideoClipDecorator::unzipJSONFile(const std::string& archive, const std::string& inner) {
  const auto archivePath = runtime().files().pathForFile(archive, options_.assetDir);
  if (!archivePath || !KPUtil::doesFileExist(*archivePath)) {
    KPUtil::logDebug("CMN_SpineVideoClipDecorator.unzipJSONFile() " + archive + " does not exist!!");
    return;
  }
  KPUtil::logDebug("CMN_SpineVideoClipDecorator.unzipJSONFile() : " + archive +
                   " - start time: " + KPUtil::numberText(runtime().now()));
  platform::zip::uncompress(
      {.zipFile = archive,
       .zipBaseDir = options_.assetDir,
       .dstBaseDir = Directory::temporary,
       .listener = platform::guard(this, [this, archive, inner](const platform::zip::ZipEvent& event) {
         if (event.isError) {
           KPUtil::logError("CMN_SpineVideoClipDecorator.unzipJSONFile() ERROR : " + archive);
           return;
         }
         moveUnzippedFile(archive, inner, event.response);
       })});
}

void SpineVideoClipDecorator::moveUnzippedFile(const std::string& archive, const std::string& inner,
                                               const std::vector<std::string>& written) {
  const std::string from = *runtime().files().pathForFile(inner, Directory::temporary);
  const std::string to = cachedPath(inner);
  // An archive without the file leaves the unpack poll waiting; a file left in the temporary folder
  // by an earlier extraction is not this archive's.
  if (std::find(written.begin(), written.end(), inner) != written.end()) {
    platform::files::makeFolders(to.substr(0, to.rfind('/')));
    if (!platform::files::renameOver(from, to)) {
      KPUtil::logError("CMN_SpineVideoClipDecorator.unzipJSONFile() ERROR : " + archive);
      return;
    }
  }
  KPUtil::logDebug("CMN_SpineVideoClipDecorator.unzipJSONFile() : " + archive +
                   " - end time: " + KPUtil::numberText(runtime().now()));
}

void SpineVideoClipDecorator::startUnpackPoll(const std::string& inner) {
  const auto poll = [this, inner] {
    const std::string path = cachedPath(inner);
    if (!KPUtil::doesFileExist(path)) return;
    platform::timer::cancel(unpackPoll_);
    buildClip(path);
    // A broken copy in the caches would break every later run; without it the archive is unpacked again.
    if (failed_) platform::files::remove(path);
  };
  unpackPoll_ =
      platform::timer::performWithDelay(kUnpackPollMs, std::function<void()>(platform::guard(this, poll)), 0);
}

void SpineVideoClipDecorator::buildClip(const std::string& path) {
  auto result = platform::skeleton::SkeletonJson(options_.scale).readSkeletonDataFile(path);
  if (!result) {
    fail("CMN_SpineVideoClipDecorator.decorate() " + result.error);
    return;
  }
  if (const auto name = missingAnimation(*result.data)) {
    fail("CMN_SpineVideoClipDecorator.decorate() " + path + " has no animation " + *name);
    return;
  }
  skeletonData_ = std::move(result.data);
  // The hook belongs to the skeleton, which this clip owns, so it never outlives `this`.
  skeleton_ = std::make_shared<platform::skeleton::Skeleton>(
      skeletonData_, std::static_pointer_cast<platform::Group>(weak_from_this().lock()),
      [this](const std::string&, const platform::skeleton::RegionAttachment& region) {
        return pictureFor(region.name);
      });
  state_ = platform::skeleton::AnimationState::create(
      std::make_shared<platform::skeleton::AnimationStateData>(skeletonData_));
  state_->listeners.onStart = platform::guard(this, [this](const Notice& n) { onAnimationStart(n); });
  state_->listeners.onEnd = platform::guard(this, [this](const Notice& n) { onAnimationEnd(n); });
  loaded_ = true;
}

// A clip that cannot play ends as soon as it is played, so that whoever waits for it goes on.
void SpineVideoClipDecorator::fail(const std::string& why) {
  KPUtil::logError(why);
  failed_ = true;
}

std::optional<std::string> SpineVideoClipDecorator::missingAnimation(
    const platform::skeleton::SkeletonData& data) const {
  for (const auto& entry : options_.animations) {
    if (!data.findAnimation(entry.name)) return entry.name;
  }
  return std::nullopt;
}

std::shared_ptr<platform::DisplayObject> SpineVideoClipDecorator::pictureFor(
    const std::string& attachmentName) {
  const std::string key = attachmentPictureKey(attachmentName);
  if (!options_.spriteSheets) return filePicture(key);
  if (const auto it = options_.subList.find(key); it != options_.subList.end() && it->second)
    return it->second;
  if (key.starts_with(kBackgroundPrefix)) {
    return platform::newImageRect(place().name(backgroundFile(key)), options_.assetDir, kBackgroundWidth,
                                  kBackgroundHeight);
  }
  return sheetPicture(key);
}

// A frame that no loaded sheet has may be in the sheet that was refused, which was reported once
// already: it stands in as an empty group rather than as one more error line per picture.
std::shared_ptr<platform::DisplayObject> SpineVideoClipDecorator::sheetPicture(const std::string& key) {
  const SpriteSheet* sheet = findFrameSheet(sheets_, key);
  if (sheet) return sheet->newFrameImage(key);
  return sheetRejected_ ? platform::make<platform::Group>() : nullptr;
}

std::shared_ptr<platform::DisplayObject> SpineVideoClipDecorator::filePicture(const std::string& key) {
  const std::string& dir = options_.spineAssetDir;
  if (key.starts_with(kBackgroundPrefix)) {
    return platform::newImageRect(dir + backgroundFile(key), kBackgroundWidth, kBackgroundHeight);
  }
  return platform::newImage(dir + key + ".png");
}

void SpineVideoClipDecorator::play() {
  requestPlay(std::nullopt);
}

void SpineVideoClipDecorator::play(SpineVideoClipPlayOptions options) {
  requestPlay(std::move(options));
}

// Only arms a poll, so a clip may be played before its file is ready.
void SpineVideoClipDecorator::requestPlay(std::optional<SpineVideoClipPlayOptions> options) {
  KPUtil::logDebug("spineVideoClipDecorator:play() " + options_.jsonFile);
  platform::timer::cancel(startPoll_);
  const auto poll = [this, options = std::move(options)] {
    if (!loaded_ && !failed_) return;
    platform::timer::cancel(startPoll_);
    if (failed_) {
      endUnplayed(options);
    } else {
      startPlaying(options);
    }
  };
  startPoll_ =
      platform::timer::performWithDelay(kStartPollMs, std::function<void()>(platform::guard(this, poll)), 0);
}

void SpineVideoClipDecorator::startPlaying(const std::optional<SpineVideoClipPlayOptions>& options) {
  if (options) onComplete_ = options->onComplete;
  previousTime_ = 0;
  startedCount_ = 0;
  removeFrameHandler();
  firstFrame_ = true;
  soundChannel_.stop();
  soundStarted_ = false;

  const auto& entries = options_.animations;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i == 0) {
      state_->setAnimation(0, entries[i].name, entries[i].loop);
    } else {
      state_->addAnimation(0, entries[i].name, entries[i].loop, 0);
    }
  }
  skeleton_->setToSetupPose();
  advance(0);
  if (isCleaned()) return;

  platform::timer::cancel(startDelay_);
  const auto start = [this] {
    playing_ = true;
    removeFrameHandler();
    frameHandler_ = runtime().addEnterFrameListener(
        platform::guard(this, [this](const platform::EnterFrameEvent& e) { onFrame(e); }));
  };
  startDelay_ =
      platform::timer::performWithDelay(kStartDelayMs, std::function<void()>(platform::guard(this, start)));
}

// A clip that failed never has a frame handler or a sound going, so ending it is only the callback.
void SpineVideoClipDecorator::endUnplayed(const std::optional<SpineVideoClipPlayOptions>& options) {
  if (options) onComplete_ = options->onComplete;
  if (auto done = onComplete_) done();
}

void SpineVideoClipDecorator::onFrame(const platform::EnterFrameEvent& event) {
  const double t = event.time / 1000;
  if (firstFrame_) {
    previousTime_ = t;
    firstFrame_ = false;
  }
  const double step = t - previousTime_;
  previousTime_ = t;
  if (!playing_) return;
  // The channel counts as free again as soon as this play ends, by itself or not.
  if (!soundChannel_.isPlaying() && sound_ && !soundStarted_) {
    soundChannel_.play(sound_);
    soundStarted_ = true;
  }
  advance(step);
}

// A notice handler may clean the clip, and its owner may drop it, in the middle of a step: this
// object, the state and the skeleton are held until the step returns, and each part checks first.
void SpineVideoClipDecorator::advance(double seconds) {
  const auto self = weak_from_this().lock();
  const auto state = state_;
  const auto skeleton = skeleton_;
  state->update(seconds);
  if (isCleaned()) return;
  state->apply(*skeleton);
  if (isCleaned()) return;
  skeleton->updateWorldTransform();
}

void SpineVideoClipDecorator::onAnimationStart(const Notice& notice) {
  KPUtil::logDebug("CMN_SpineVideoClipDecorator - AnimationState:onStart: " + notice.animationName());
  ++startedCount_;
  if (options_.audioFile) return;
  soundChannel_.stop();
  disposeSound();
  const auto& entries = options_.animations;
  if (startedCount_ > static_cast<int>(entries.size())) return;
  const std::string& file = entries[startedCount_ - 1].audio;
  if (file.empty()) return;
  sound_ = platform::audio().loadSound(place().name(file), options_.assetDir);
  soundStarted_ = false;
}

void SpineVideoClipDecorator::onAnimationEnd(const Notice& notice) {
  KPUtil::logDebug("CMN_SpineVideoClipDecorator - AnimationState:onEnd: " + notice.animationName());
  if (startedCount_ != static_cast<int>(options_.animations.size())) return;
  playing_ = false;
  soundStarted_ = false;
  // A copy: the callback may clean this clip or play it again.
  if (auto done = onComplete_) done();
}

void SpineVideoClipDecorator::stop() {
  removeFrameHandler();
}

void SpineVideoClipDecorator::disposeSound() {
  platform::audio().dispose(sound_);
  sound_ = {};
}

void SpineVideoClipDecorator::removeFrameHandler() {
  if (frameHandler_) runtime().removeEnterFrameListener(frameHandler_);
  frameHandler_ = 0;
}

void SpineVideoClipDecorator::dropClip() {
  if (state_) state_->clearListeners();
  state_.reset();
  skeleton_.reset();
  skeletonData_.reset();
  sheets_.clear();
  sheetRejected_ = false;
  loaded_ = false;
}

void SpineVideoClipDecorator::clean() {
  KPUtil::logDebug("CMN_SpineVideoClipDecorator.clean()");
  platform::timer::cancel(startDelay_);
  platform::timer::cancel(unpackPoll_);
  platform::timer::cancel(startPoll_);
  removeFrameHandler();
  dropClip();
  // Memory goes with the last holder; unloading makes the next clip read its modules afresh.
  if (options_.spriteSheets) {
    const auto& names = *options_.spriteSheets;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      KPUtil::logDebug("CMN_SpineVideoClipDecorator: Unloading module: " + *it);
      runtime().modules().unload(*it, sheetPlace());
    }
  }
  platform::Group::clean();
  const int channel = soundChannel_.channel();
  const bool playing = soundChannel_.isPlaying();
  soundChannel_.stop();
  if (playing) platform::audio().setVolume(1, channel);
  disposeSound();
}

}  // namespace CMN
