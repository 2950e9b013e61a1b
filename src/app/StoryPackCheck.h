#pragma once
#include <string>
#include <vector>

#include "app/StoryData.h"

namespace app {

// Every file the story's scenes read, as paths below the story's base folder: pictures, sounds,
// scene and word clips, and each sprite sheet with its picture. Duplicates are left out.
std::vector<std::string> storyFilesOf(const StoryData& story);

// What is wrong with an unpacked story pack, one line each; empty when it may be offered. A pack is
// outside data: every entry must be a plain file or folder with safe names, its data module
// (`dataModule` + ".json") must be valid story data, and every file that data names must be in it.
std::vector<std::string> storyPackProblems(const std::string& folder, const std::string& dataModule);

}  // namespace app
