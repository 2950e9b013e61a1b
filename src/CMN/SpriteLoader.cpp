/*
 * Builds image sheets from old-format data modules on first request and shares them by identifier
 * until their last user leaves. getSpriteSheetInfo() checks the identifier against the registry,
 * picks the base or high-resolution variant, turns the module's frames into sheet options and adds
 * the frame names. All of it works on one per-runtime state, whose user lists decide when
 * unregisterVideoClip() drops a sheet. A registry has to be set before the first request, or that
 * request fails.
 */
#include "CMN/SpriteLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "CMN/AssetManager.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN::SpriteLoader {
namespace {

struct CachedSheet {
  SpriteSheetInfo info;
  // The name actually required, with "-hd" where that variant was chosen, so that release unloads
  // the same module.
  std::string moduleName;
};

// Lives as long as the runtime, so every run starts with an empty cache.
struct LoaderState {
  std::shared_ptr<const SpriteDataRegistry> registry;
  std::map<std::string, CachedSheet> sheets;
  // A list can stay behind, empty, after its sheet is released. The user pointers are compared,
  // not followed.
  std::map<std::string, std::vector<const void*>> users;
};

LoaderState& state() {
  static platform::RuntimeLocal<LoaderState> local(
      [](platform::Runtime&) { return std::make_unique<LoaderState>(); });
  return local.get();
}

bool fileExists(const std::string& name, platform::Directory dir) {
  const auto path = platform::Runtime::current().files().pathForFile(name, dir);
  return path && KPUtil::doesFileExist(*path);
}

// The high-resolution variant needs the "@2x" image suffix and a platform flag that is set; an
// unset flag counts as false. On Android a resource image is taken as present without a file
// check, and buildSheet() does not fall back to the base sheet.
bool chooseHighRes(const std::string& id, const std::optional<platform::Directory>& directory) {
  if (AssetManager::getTargetImageSuffix() != "@2x") return false;
  const platform::Directory dir = directory.value_or(platform::Directory::resource);
  const std::string hdImage = id + "-hd.png";
  if (globals().kIsOniOS.value_or(false)) return fileExists(hdImage, dir);
  if (globals().kIsOnAndroid.value_or(false)) {
    return dir == platform::Directory::resource || fileExists(hdImage, dir);
  }
  return false;
}

// A missing or non-numeric field counts as 0, so an incomplete rectangle does not reject the
// sheet.
double number(const nlohmann::json& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_number() ? found->get<double>() : 0;
}

// The old packer's frames as image-sheet frames, in the image's own pixels.
std::optional<platform::SheetOptions> convertFrames(const nlohmann::json& data) {
  const auto frames = data.find("frames");
  if (!data.is_object() || frames == data.end() || !frames->is_array()) return std::nullopt;
  platform::SheetOptions options;
  for (const auto& f : *frames) {
    // One malformed frame rejects the whole sheet: skipping it would shift the numbers of the
    // frames after it, and names are matched to frames by position.
    if (!f.is_object()) return std::nullopt;
    const auto& rect = f.value("textureRect", nlohmann::json::object());
    const auto& colorRect = f.value("spriteColorRect", nlohmann::json::object());
    const auto& sourceSize = f.value("spriteSourceSize", nlohmann::json::object());
    if (!rect.is_object() || !colorRect.is_object() || !sourceSize.is_object()) return std::nullopt;
    options.frames.push_back({.x = number(rect, "x"),
                              .y = number(rect, "y"),
                              .width = number(rect, "width"),
                              .height = number(rect, "height"),
                              .trim = platform::FrameTrim{.sourceX = number(colorRect, "x"),
                                                          .sourceY = number(colorRect, "y"),
                                                          .sourceWidth = number(sourceSize, "width"),
                                                          .sourceHeight = number(sourceSize, "height")}});
  }
  return options;
}

std::optional<CachedSheet> buildSheet(const LoaderState& s, const std::string& id,
                                      const std::optional<platform::Directory>& directory) {
  const bool highRes = chooseHighRes(id, directory);
  const std::string moduleName = highRes ? id + "-hd" : id;
  auto& rt = platform::Runtime::current();
  const auto data = rt.modules().require(moduleName);
  const auto options = data ? convertFrames(*data) : std::nullopt;
  if (!options) {
    KPUtil::logError("SpriteLoader.getSpriteSheetInfo() no sprite sheet data in module " + moduleName);
    return std::nullopt;
  }
  auto sheet = platform::newImageSheet(moduleName + ".png", directory.value_or(platform::Directory::resource),
                                       *options);
  if (!sheet) {
    KPUtil::logError("SpriteLoader.getSpriteSheetInfo() can't load the image of " + moduleName);
    return std::nullopt;
  }
  CachedSheet cached{.info = {.imageSheet = std::move(sheet), .isHighRes = highRes},
                     .moduleName = moduleName};
  const auto names = s.registry->kSpriteFrameNames.find(id);
  if (names == s.registry->kSpriteFrameNames.end()) {
    // The sheet is still returned and cached, with no names, so a lookup by frame name finds
    // nothing in it.
    KPUtil::logError("SpriteLoader.getSpriteSheetInfo() SpriteData has no frame names for " + id);
  } else {
    // Frame numbers start at 1, list positions at 0: the names "a", "b" become 1 and 2. A repeated
    // name keeps its last number.
    for (std::size_t k = 0; k < names->second.size(); ++k) {
      cached.info.frameNames[names->second[k]] = static_cast<int>(k) + 1;
    }
  }
  return cached;
}

}  // namespace

void setSpriteDataRegistry(std::shared_ptr<const SpriteDataRegistry> registry) {
  state().registry = std::move(registry);
}

std::optional<SpriteSheetInfo> getSpriteSheetInfo(const std::string& id, const void* user,
                                                  std::optional<platform::Directory> directory) {
  LoaderState& s = state();
  if (!s.registry) {
    KPUtil::logError("SpriteLoader.getSpriteSheetInfo() the app supplies no SpriteData for " + id);
    return std::nullopt;
  }
  if (s.registry->isValidSpriteID && !s.registry->isValidSpriteID(id)) {
    KPUtil::logError(
        "SpriteLoader.getSpriteSheetInfo() invalid spriteSheetID - or the ID needs to be added to "
        "SpriteData.isValidSpriteID()  " +
        id);
    return std::nullopt;
  }
  // The identifier alone is the cache key, so the directory counts only for the call that builds
  // the sheet. A failed build leaves no entry and is tried again at the next request.
  auto cached = s.sheets.find(id);
  if (cached == s.sheets.end()) {
    auto built = buildSheet(s, id, directory);
    if (!built) return std::nullopt;
    cached = s.sheets.emplace(id, std::move(*built)).first;
  }
  auto& users = s.users[id];
  // One entry per user means that a single unregisterVideoClip() is enough after repeated
  // requests.
  if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
  return cached->second.info;
}

void unregisterVideoClip(const void* user) {
  LoaderState& s = state();
  auto& modules = platform::Runtime::current().modules();
  // The loop erases entries of s.sheets only; s.users keeps its keys, so the iteration stays
  // valid.
  for (auto& [id, users] : s.users) {
    const auto found = std::find(users.begin(), users.end(), user);
    if (found != users.end()) users.erase(found);
    const auto cached = s.sheets.find(id);
    if (!users.empty() || cached == s.sheets.end()) continue;
    const std::string& moduleName = cached->second.moduleName;
    KPUtil::logDebug("cleanSpriteSheetData: " + id);
    KPUtil::logDebug("SpriteSheetDataModule " + moduleName + " is loaded? " +
                     (modules.isLoaded(moduleName) ? "true" : "false"));
    modules.unload(moduleName);
    // Erased last, because moduleName refers into this entry. An info copy held elsewhere shares
    // the image sheet and keeps it alive.
    s.sheets.erase(cached);
  }
}

bool isCached(const std::string& spriteSheetID) {
  return state().sheets.count(spriteSheetID) > 0;
}

}  // namespace CMN::SpriteLoader
