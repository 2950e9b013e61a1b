/*
 * Keeps the one list of packs the shelf offers and fills it twice: at start-up from the copy saved
 * on the device, then from the content server's answer. The saved copy is read first, so the shelf
 * has packs before the answer comes or when none does.
 */
#include "app/StoryPackOffer.h"

#include "CMN/BuildSettings.h"
#include "CMN/KPUtil/Files.h"
#include "CMN/ServerUtil.h"

namespace app {
namespace {

// The last list the content server gave, so that packs on the device are offered offline too.
constexpr const char* kSavedList = "story_packs.json";

// Built on first use and shared by the functions below. A new list replaces its elements, so
// callers that keep a pack for later must copy it.
std::vector<StoryPack>& offered() {
  static std::vector<StoryPack> packs;
  return packs;
}

std::vector<StoryPack> savedPacks() {
  const auto text = CMN::KPUtil::readFileText(kSavedList, platform::Directory::documents);
  const auto list = text ? platform::json::decode(*text) : std::nullopt;
  return list ? parseStoryPacks(*list) : std::vector<StoryPack>{};
}

}  // namespace

bool storyPacksEnabled() {
  return CMN::buildSwitch("/storyPacks");
}

void startStoryPacks() {
  offered() = savedPacks();
  validateStoryPacksOnAppStart(offered());
  CMN::ServerUtil::getJSONFile(kStoryPackList, [](std::optional<platform::json::Value> list) {
    // No answer leaves both the offered packs and the saved file untouched.
    if (!list) return;
    offered() = parseStoryPacks(*list);
    const std::string caller = "startStoryPacks()";
    const CMN::KPUtil::SaveLock lock(kSavedList, platform::Directory::documents, caller);
    // Saves the list as it was received, not the parsed packs, so records left out now are judged
    // afresh at the next start.
    CMN::KPUtil::saveFileText(platform::json::encode(*list), kSavedList, platform::Directory::documents,
                              false, caller, lock);
  });
}

const std::vector<StoryPack>& offeredStoryPacks() {
  return offered();
}

}  // namespace app
