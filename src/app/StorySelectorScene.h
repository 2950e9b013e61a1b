#pragma once
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

// The opening scene: the shelf of story books. For now it shows nothing.
class StorySelectorScene : public platform::Scene {
 public:
  static constexpr const char* kName = "StorySelectorScene";
  static void registerScene(platform::SceneManager& scenes);
};
