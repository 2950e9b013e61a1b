#include "app/StorySelectorScene.h"

void StorySelectorScene::registerScene(platform::SceneManager& scenes) {
  scenes.registerScene(kName, [] { return std::make_unique<StorySelectorScene>(); });
}
