#pragma once
#include <memory>

#include "platform/display/Group.h"
#include "platform/motion/Timer.h"

namespace app {

// The gallery page of the guarded change of scene: it leaves the gallery through the loading scene
// and comes back to itself, once by itself on its first visit, then at each press of one of its
// buttons, one for each look of the loading scene.
class GalleryTransitionPage : public platform::Group {
 public:
  static constexpr const char* kTitle = "Scene change";
  static std::shared_ptr<platform::Group> build();

  void decorate();
  void clean() override;

 private:
  void changeScene(bool isBlackBackground, bool dontShowLoadingSign);
  platform::TimerHandle firstChange_;
};

}  // namespace app
