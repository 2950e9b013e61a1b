/*
 * Loads a picture sheet and skeleton data, builds a skeleton into this group and animates it on
 * each frame. decorate sets up the skeleton and the animation state and starts the frame listener;
 * play, clearTrack and pause then only change what the next frames do to that state. Each frame
 * advances the state, applies it to the skeleton and recomputes the bones' places. Without data,
 * or after clean, skeleton_ and state_ are null, and the playing, tinting and hit-test methods
 * check for that and do nothing.
 */
#include "CMN/SpineCharacterDecorator.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Runtime.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN {
namespace {

using platform::skeleton::AnimationState;
using platform::skeleton::AnimationStateData;
using platform::skeleton::Notice;

KPUtil::FileDir defaultJsonDir() {
  if (const auto& external = globals().kAndroidExternalFilesDir) return *external;
  return platform::Directory::caches;
}

}  // namespace

bool SpineCharacterDecorator::decorate(const std::string& sheetModuleName, SpineCharacterOptions options) {
  KPUtil::logDebug("CMN_SpineCharacterDecorator.decorate()");
  options_ = std::move(options);
  if (!loadData(sheetModuleName)) return true;
  skeleton_ = std::make_shared<platform::skeleton::Skeleton>(
      skeletonData_, std::static_pointer_cast<platform::Group>(shared_from_this()),
      // The hook belongs to the skeleton, which this character owns, so it never outlives `this`.
      [this](const std::string&, const platform::skeleton::RegionAttachment& region) {
        return pictureFor(region.name);
      });
  // An unknown skin is only reported, and the character is still built. The skin is chosen before
  // the setup pose, so that the pose can take its attachments from it.
  if (options_.skinName && !skeleton_->setSkin(*options_.skinName)) {
    KPUtil::logError("CMN_SpineCharacterDecorator.decorate() no skin " + *options_.skinName);
  }
  skeleton_->flipX = skeleton_->flipY = false;
  skeleton_->setDebug(false);
  skeleton_->setToSetupPose();
  // Places the bones for the setup pose now, before the first frame has run.
  skeleton_->updateWorldTransform();
  state_ = AnimationState::create(std::make_shared<AnimationStateData>(skeletonData_));
  if (options_.boundsOn) bounds_ = std::make_unique<platform::skeleton::SkeletonBounds>();
  startEnterFrame();
  return true;
}

bool SpineCharacterDecorator::loadData(const std::string& sheetModuleName) {
  const auto& shared = options_.spineData;
  if (shared) {
    sheet_ = shared->sheetInfo;
    skeletonData_ = shared->skeletonData;
  } else {
    sheet_ = loadSpriteSheet(sheetModuleName, options_.assetDir);
    // Recorded only for a sheet loaded here, so clean leaves a shared sheet's module to the other
    // characters that use it.
    if (sheet_) loadedModule_ = sheetModuleName;
  }
  // Ready shared data makes jsonFile, jsonDir and scale irrelevant.
  if (skeletonData_) return true;
  if (!options_.jsonFile) {
    KPUtil::logDebug("ERROR: CMN_SpineCharacterDecorator - jsonFile not provided");
    return false;
  }
  // A shared reader brings its own scale; options_.scale counts only for the reader made here.
  const auto reader =
      shared && shared->spineJson ? *shared->spineJson : platform::skeleton::SkeletonJson(options_.scale);
  const auto path = KPUtil::pathForFile(*options_.jsonFile, options_.jsonDir.value_or(defaultJsonDir()));
  // A file that isn't found becomes a failed result too, so both failures leave through the one
  // check below.
  auto result =
      path ? reader.readSkeletonDataFile(*path)
           : platform::skeleton::SkeletonDataResult{nullptr, "no skeleton file " + *options_.jsonFile};
  if (!result) {
    KPUtil::logError("CMN_SpineCharacterDecorator.decorate() " + result.error);
    return false;
  }
  skeletonData_ = std::move(result.data);
  return true;
}

std::shared_ptr<platform::DisplayObject> SpineCharacterDecorator::pictureFor(
    const std::string& attachmentName) const {
  return sheet_ ? sheet_->newFrameImage(attachmentPictureKey(attachmentName)) : nullptr;
}

void SpineCharacterDecorator::play(const std::string& animation, SpinePlayOptions options) {
  if (!state_) return;
  const auto guarded = [this](SpineNoticeFxn fn) -> SpineNoticeFxn {
    // An unset callback stays empty, since a wrapper around it would pass for a set one.
    return fn ? SpineNoticeFxn(platform::guard(this, std::move(fn))) : nullptr;
  };
  // Set first, so that the start of a directly set animation reaches it.
  state_->listeners.onStart = guarded(std::move(options.onStart));
  if (options.delay) {
    state_->addAnimation(options.track, animation, options.loop, *options.delay);
  } else {
    state_->setAnimation(options.track, animation, options.loop);
  }
  // Set after the animation call, so a notice sent while setAnimation replaces the old animation
  // still goes to the earlier play's callbacks. With a delay the old animation runs on, and its
  // later notices reach the new callbacks.
  state_->listeners.onComplete = guarded(std::move(options.onComplete));
  state_->listeners.onEnd = guarded(std::move(options.onEnd));
  state_->listeners.onEvent = guarded(std::move(options.onEvent));
}

std::shared_ptr<const platform::skeleton::TrackEntry> SpineCharacterDecorator::getCurrent(int track) const {
  return state_ ? state_->getCurrent(track) : nullptr;
}

std::optional<std::string> SpineCharacterDecorator::getCurrentAnimation(int track) const {
  const auto entry = getCurrent(track);
  if (!entry) return std::nullopt;
  return entry->animationName();
}

void SpineCharacterDecorator::clearTrack(int track) {
  if (!state_) return;
  if (track == -1) {
    state_->clearTracks();
  } else {
    state_->clearTrack(track);
  }
}

void SpineCharacterDecorator::startEnterFrame() {
  if (frameListener_ || !state_) return;
  // Forgetting the last time makes the first frame a step of 0: a character stopped at 2 s and
  // started again at 10 s goes on where it was instead of jumping 8 s.
  previousTime_.reset();
  frameListener_ = platform::Runtime::current().addEnterFrameListener(
      platform::guard(this, [this](const platform::EnterFrameEvent& e) { onFrame(e.time); }));
}

void SpineCharacterDecorator::stopEnterFrame() {
  if (!frameListener_) return;
  platform::Runtime::current().removeEnterFrameListener(frameListener_);
  frameListener_ = 0;
}

void SpineCharacterDecorator::onFrame(double timeMs) {
  const double t = timeMs / 1000;
  double step = previousTime_ ? t - *previousTime_ : 0;
  previousTime_ = t;
  // previousTime_ has already moved on, so time spent paused is not made up on resume. The pose is
  // still applied, with a step of 0.
  if (isPaused) step = 0;
  // This comes before the new pose is applied, so containsPoint answers for the pose of the frame
  // before.
  if (bounds_) bounds_->update(*skeleton_);
  // Notices may clean this character; the state keeps itself alive through its own call.
  const auto state = state_;
  state->update(step);
  // clean resets skeleton_, which the next lines dereference, so the check follows each call that
  // can send notices.
  if (isCleaned()) return;
  state->apply(*skeleton_);
  if (isCleaned()) return;
  skeleton_->updateWorldTransform();
}

void SpineCharacterDecorator::setFillColor(double red, double green, double blue, double alpha,
                                           const std::vector<std::string>& slotNames) {
  if (!skeleton_) return;
  if (slotNames.empty()) {
    skeleton_->setColor(red, green, blue, alpha);
    return;
  }
  for (const auto& name : slotNames) {
    // Names without a slot are passed over silently.
    if (auto* slot = skeleton_->findSlot(name)) slot->setColor(red, green, blue, alpha);
  }
}

bool SpineCharacterDecorator::containsPoint(double contentX, double contentY) const {
  if (!bounds_) return false;
  // The skeleton's y points up.
  return bounds_->containsPoint(contentX - x, y - contentY) != nullptr;
}

void SpineCharacterDecorator::clean() {
  KPUtil::logDebug("CMN_SpineCharacterDecorator.clean()");
  stopEnterFrame();
  // A frame step in progress may still hold the state, so its listeners are emptied before this
  // reference is dropped; otherwise later notices of that step could still reach the callbacks.
  if (state_) state_->clearListeners();
  state_.reset();
  bounds_.reset();
  skeleton_.reset();
  skeletonData_.reset();
  if (!loadedModule_.empty()) {
    KPUtil::logDebug("CMN_SpineCharacterDecorator: Unloading module: " + loadedModule_);
    platform::Runtime::current().modules().unload(loadedModule_);
    // An emptied name keeps a second clean from unloading the module again.
    loadedModule_.clear();
  }
  Group::clean();
}

}  // namespace CMN
