#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/input/TouchEvent.h"
#include "platform/motion/Timer.h"
#include "platform/motion/Transition.h"
#include "platform/system/FileSystem.h"

namespace CMN {

struct RotatingImageMask {
  std::string maskImageFile;
  double maskWidth = 0;
  double maskHeight = 0;
};

struct RotatingImageOptions {
  double imageScale = 1;
  double imageWidth = 240;
  double imageHeight = 160;
  double nextImageDelayTime = 1500;  // ms an image stays fully shown
  platform::Directory assetDir = platform::Directory::resource;
  std::optional<std::string> defaultImage;  // from the resource folder, when no file of the list loads
  // The current image's index (from 1) and the touch.
  std::function<void(int index, const platform::TouchEvent& event)> imageTouchCallbackFxn;
  std::optional<RotatingImageMask> maskData;
};

// A slideshow that cross-fades through a list of image files, skipping those that do not load.
class RotatingImageDecorator : public platform::Group {
 public:
  static constexpr double kFadeOutMs = 600;
  static constexpr double kFadeInMs = 500;
  static constexpr double kFirstChangeExtraMs = 1000;

  void decorate(std::vector<std::string> imageFiles, RotatingImageOptions options = {});
  // From 1; 0 or less starts at a random image.
  void startShowingImages(int startIndex = 0);
  void clean() override;

  int currentIndex() const { return currentIndex_; }
  const std::shared_ptr<platform::Image>& currentImage() const { return current_; }

 private:
  struct Loaded {
    int index;
    std::shared_ptr<platform::Image> image;
  };
  std::optional<Loaded> loadFrom(int index);
  void changeToNextImage();
  void startChangeTimer(double delayMs);
  bool fading() const { return bool(fadeOut_) || bool(fadeIn_); }
  bool onTouch(platform::TouchEvent& event);

  std::vector<std::string> files_;
  RotatingImageOptions options_;
  int currentIndex_ = 0;
  std::shared_ptr<platform::Image> current_;
  bool noImages_ = false;
  platform::TransitionHandle fadeOut_, fadeIn_;
  platform::TimerHandle changeTimer_;
};

}  // namespace CMN
