#pragma once
#include "app/StoryData.h"

namespace app {

// What the story selector hands to "WordSelectionScene": the story data, which the scene then owns
// and writes the child's choices into, and the story scene to start with, counted from 1.
struct StoryParams {
  StoryData sceneData;
  int sceneNumber = 1;
};

}  // namespace app
