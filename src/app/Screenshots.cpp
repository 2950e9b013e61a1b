/*
 * Checks on each frame whether a new scene has settled and saves the stage as a numbered picture.
 * The listener captures this object, so the destructor has to remove it.
 */
#include "app/Screenshots.h"

#include <cstdio>

#include "platform/core/Runtime.h"
#include "platform/display/Group.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/FileSystem.h"

namespace app {

Screenshots::Screenshots(platform::Runtime& runtime, platform::Renderer& renderer, std::string folder)
    : runtime_(runtime), renderer_(renderer), folder_(std::move(folder)) {
  platform::files::makeFolders(folder_);
  frameListener_ = runtime_.addEnterFrameListener([this](const platform::EnterFrameEvent&) {
    const auto& scenes = runtime_.scenes();
    // Remembering the last name gives one picture per arrival, not one per frame.
    if (scenes.isChanging() || scenes.currentSceneName() == lastScene_) return;
    lastScene_ = scenes.currentSceneName();
    take(lastScene_);
  });
}

Screenshots::~Screenshots() {
  runtime_.removeEnterFrameListener(frameListener_);
}

void Screenshots::take(const std::string& label) {
  char name[32];
  // Zero padding keeps the files in order up to 999.
  std::snprintf(name, sizeof name, "%03d-", ++count_);
  renderer_.saveScreenshot(runtime_.stage(), platform::files::join(folder_, name + label + ".png"));
}

}  // namespace app
