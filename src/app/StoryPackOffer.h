#pragma once
#include <vector>

#include "app/StoryPack.h"

namespace app {

// Whether this build offers story packs on the shelf (the build setting "storyPacks").
bool storyPacksEnabled();

// At start-up: the packs listed the last time are repaired after a restart and offered at once;
// the content server's list then replaces them when it comes. Without network the last list stays.
void startStoryPacks();

// The packs the shelf shows after its own books.
const std::vector<StoryPack>& offeredStoryPacks();

}  // namespace app
