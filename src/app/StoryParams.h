#pragma once
#include "app/StoryData.h"
#include "platform/system/FilePlace.h"

namespace app {

// What the story selector hands to "WordSelectionScene": the story data, which the scene then owns
// and writes the child's choices into, the story scene to start with, counted from 1, and where the
// files the story names lie: the resource tree for a built-in story, its pack's folder for a
// downloaded one.
struct StoryParams {
  StoryData sceneData;
  int sceneNumber = 1;
  platform::FilePlace files;
};

}  // namespace app
