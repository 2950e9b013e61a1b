#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CMN/AssetManager.h"
#include "app/StoryData.h"
#include "app/StoryRegistry.h"
#include "platform/json/Json.h"
#include "platform/system/FilePlace.h"

namespace app {

// A story that the content server offers as one zip archive of its data module and every file that
// data names, by the same paths as in the resource tree.
struct StoryPack {
  std::string id;  // a safe file name without a dot: the name of the pack's own folder
  StoryBook book;  // `data` names the data module inside the pack
  CMN::AssetManager::AssetFileDescriptor archive;
};

// The file on the content server that lists the packs.
inline constexpr const char* kStoryPackList = "story_packs.json";

// The packs of the list {"packs": [{id, name, image, data, color, archive: {name, size, md5}}]}. A
// malformed pack, or one whose id or archive name is no safe file name, is left out with an error line.
std::vector<StoryPack> parseStoryPacks(const platform::json::Value& list);

// Where a pack unpacks to and plays from: a folder of its own below the documents folder.
std::string storyPackFolder(const StoryPack& pack);

// Whether the pack is on the device whole: every archive unpacked and its story checked.
bool isStoryPackReady(const StoryPack& pack);

// "downloading" with a percentage, then "complete" once the pack is unpacked and checked, or
// "failed", "noNetwork", "refused" (the pack is not what it says it is) or "cancelled". Every end but
// "complete" leaves no files of the pack behind.
using StoryPackCallback = std::function<void(const std::string& status, std::optional<double> pct)>;
// False when the request was not queued (it is already under way).
bool downloadStoryPack(const StoryPack& pack, StoryPackCallback callback);

// At start-up: repairs the recorded state of each pack's archive after a restart.
void validateStoryPacksOnAppStart(const std::vector<StoryPack>& packs);

// The pack's story, its files to be read from storyPackFolder. Empty when the pack is not ready.
StoryData loadStoryPackData(const StoryPack& pack);
// storyPackFolder as a place the story scenes read files from.
platform::FilePlace storyPackFiles(const StoryPack& pack);

}  // namespace app
