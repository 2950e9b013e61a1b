#pragma once
#include <memory>

#include "platform/display/PaintedObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace CMN {

// The short scene a guarded change of scene passes through: a shade over the whole screen that
// takes every touch, and "LOADING" with the activity indicator unless the change asked for no sign.
// Once on screen it hands over to the target scene; once gone it removes every other scene.
class LoadingScene : public platform::Scene {
 public:
  static constexpr const char* kName = "CMN.LoadingScene";
  static void registerScene(platform::SceneManager& scenes);

  void create(const platform::SceneEvent& event) override;
  void show(const platform::SceneEvent& event) override;
  void hide(const platform::SceneEvent& event) override;
  void destroy(const platform::SceneEvent& event) override;

 private:
  std::shared_ptr<platform::Rect> shade_;
  std::shared_ptr<platform::DisplayObject> sign_;
};

}  // namespace CMN
