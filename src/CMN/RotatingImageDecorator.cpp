/*
 * Each change of image runs as a cycle: a timer fires, the next loadable file is inserted at alpha
 * 0, the two images cross-fade, and the end of the fade-in sets the timer again. Until the old
 * image has faded out, current_ and currentIndex_ still stand for it. decorate() has to come
 * first, since it stores the files and options that the rest reads. clean() cancels the pending
 * timer and both fades before the group itself is cleaned.
 */
#include "CMN/RotatingImageDecorator.h"

#include "CMN/KPUtil/Log.h"
#include "platform/core/Lifetime.h"
#include "platform/core/Random.h"
#include "platform/display/Mask.h"

namespace CMN {

void RotatingImageDecorator::decorate(std::vector<std::string> imageFiles, RotatingImageOptions options) {
  files_ = std::move(imageFiles);
  options_ = std::move(options);
  // Added before the early returns, so a decorator without files or without a mask takes touches
  // too.
  addTouchListener(platform::guard(this, [this](platform::TouchEvent& e) { return onTouch(e); }));
  if (files_.empty()) {
    KPUtil::logDebug("RotatingImageDecorator:decorate() - no image files given");
    return;
  }
  if (!options_.maskData) return;
  const auto& mask = *options_.maskData;
  if (mask.maskWidth <= 0 || mask.maskHeight <= 0) return;
  setMask(platform::newMask(mask.maskImageFile));
  // The mask comes out 2 units larger than the scaled image: an image 240 wide at scale 1 and a
  // mask 121 wide give 242 / 121 = 2.
  maskScaleX = (options_.imageWidth * options_.imageScale + 2) / mask.maskWidth;
  maskScaleY = (options_.imageHeight * options_.imageScale + 2) / mask.maskHeight;
}

std::optional<RotatingImageDecorator::Loaded> RotatingImageDecorator::loadFrom(int index) {
  const int count = static_cast<int>(files_.size());
  for (int tried = 0; tried < count; ++tried) {
    // Indexes count from 1, so the wrap is worked out from 0 and shifted back: with 3 files, index
    // 3 tries 3, 1, 2, and a start index of 5 begins at 2.
    const int i = (index - 1 + tried) % count + 1;
    auto image =
        platform::newImageRect(files_[i - 1], options_.assetDir, options_.imageWidth * options_.imageScale,
                               options_.imageHeight * options_.imageScale);
    if (image) return Loaded{i, std::move(image)};
  }
  // Set after a full round in which no file loaded; changeToNextImage() then returns at once
  // instead of trying the files again.
  noImages_ = true;
  return std::nullopt;
}

void RotatingImageDecorator::startShowingImages(int startIndex) {
  const int count = std::max(1, static_cast<int>(files_.size()));
  currentIndex_ = startIndex > 0 ? startIndex : platform::randomInt(1, count);
  if (auto loaded = loadFrom(currentIndex_)) {
    currentIndex_ = loaded->index;
    current_ = loaded->image;
    insert(current_);
    // The first image stays longer: 1500 + 1000 = 2500 ms with the default delay.
    startChangeTimer(options_.nextImageDelayTime + kFirstChangeExtraMs);
    return;
  }
  KPUtil::logDebug(
      "RotatingImageDecorator:startShowingImages() - no images to show, trying to show default " +
      options_.defaultImage.value_or(std::string(KPUtil::kNoneText)));
  if (!options_.defaultImage) return;
  if (auto image = platform::newImageRect(*options_.defaultImage, options_.imageWidth * options_.imageScale,
                                          options_.imageHeight * options_.imageScale)) {
    insert(image);
  }
}

void RotatingImageDecorator::startChangeTimer(double delayMs) {
  platform::timer::cancel(changeTimer_);
  changeTimer_ = platform::timer::performWithDelay(
      delayMs, std::function<void()>(platform::guard(this, [this] { changeToNextImage(); })));
}

void RotatingImageDecorator::changeToNextImage() {
  if (noImages_ || files_.empty()) return;
  auto loaded = loadFrom(currentIndex_ % static_cast<int>(files_.size()) + 1);
  // Coming back to the current index means that no other file loads. No new timer is set, so the
  // rotation ends here.
  if (!loaded || loaded->index == currentIndex_) return;
  platform::transition::cancel(fadeOut_);
  platform::transition::cancel(fadeIn_);
  platform::timer::cancel(changeTimer_);
  auto next = loaded->image;
  next->alpha = 0;
  insert(next);
  const int nextIndex = loaded->index;
  if (current_) {
    fadeOut_ = platform::transition::to(
        current_,
        {.alpha = 0, .time = kFadeOutMs, .onComplete = platform::guard(this, [this, next, nextIndex] {
                                           fadeOut_ = {};
                                           if (current_ && current_ != next) current_->removeSelf();
                                           current_ = next;
                                           currentIndex_ = nextIndex;
                                         })});
  } else {
    // Nothing is shown yet, as when a touch ends before startShowingImages(): index 0 then leads
    // to 0 % count + 1 = 1.
    current_ = next;
    currentIndex_ = nextIndex;
  }
  fadeIn_ = platform::transition::to(
      next, {.alpha = 1, .time = kFadeInMs, .onComplete = platform::guard(this, [this] {
                                              fadeIn_ = {};
                                              startChangeTimer(options_.nextImageDelayTime);
                                            })});
}

bool RotatingImageDecorator::onTouch(platform::TouchEvent& event) {
  if (event.phase == platform::TouchPhase::ended) {
    // A touch that ends during a fade is dropped, so that it cannot start a change halfway through
    // another.
    if (fading()) return true;
    if (options_.imageTouchCallbackFxn) {
      options_.imageTouchCallbackFxn(currentIndex_, event);
    } else {
      changeToNextImage();
    }
    return true;
  }
  if (options_.imageTouchCallbackFxn) options_.imageTouchCallbackFxn(currentIndex_, event);
  return true;
}

void RotatingImageDecorator::clean() {
  platform::timer::cancel(changeTimer_);
  platform::transition::cancel(fadeOut_);
  platform::transition::cancel(fadeIn_);
  setMask(nullptr);
  platform::Group::clean();
}

}  // namespace CMN
