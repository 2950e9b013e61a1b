/*
 * Loads sprite-sheet modules with their images and makes pictures from single frames. Each
 * loadSpriteSheet() goes through readSheetModule(), which remembers per runtime which module files
 * failed and skips them while their stamp is unchanged. findFrameSheet() picks the sheet that
 * lists a frame, and that sheet's newFrameImage() makes the picture; attachmentPictureKey()
 * supplies the frame name for an attachment.
 */
#include "CMN/SpriteSheet.h"

#include <map>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN {
namespace {

// The version of each module file that could not be read (none: there was no file). The clip player
// drops its modules from the cache, so an unchanged file would otherwise be read and reported by
// every clip.
using FailedModules = std::map<std::string, std::optional<platform::files::FileStamp>>;

FailedModules& failedModules() {
  static platform::RuntimeLocal<FailedModules> failed(
      [](platform::Runtime&) { return std::make_unique<FailedModules>(); });
  return failed.get();
}

std::optional<platform::files::FileStamp> moduleFileStamp(const std::string& moduleName,
                                                          const platform::FilePlace& place) {
  const auto path = platform::Runtime::current().files().pathForFile(
      place.name(platform::ModuleRegistry::fileNameOf(moduleName)), place.dir);
  return path ? platform::files::stampOf(*path) : std::nullopt;
}

}  // namespace

std::optional<platform::SheetModule> readSheetModule(const std::string& moduleName,
                                                     const platform::FilePlace& place) {
  // Taken before the module is read: if the file changes in between, the recorded stamp is the
  // older one and the next call tries again.
  const auto stamp = moduleFileStamp(moduleName, place);
  const std::string key = platform::ModuleRegistry::keyOf(moduleName, place);
  FailedModules& failed = failedModules();
  // Two absent stamps are equal too, so a module without a file is skipped until one appears.
  if (const auto it = failed.find(key); it != failed.end() && it->second == stamp) return std::nullopt;
  const auto data = platform::Runtime::current().modules().require(moduleName, place);
  auto module = data ? platform::parseSheetModule(*data) : std::nullopt;
  if (module) {
    // Forgetting the failure lets a later one be reported again.
    failed.erase(key);
  } else {
    KPUtil::logError("loadSpriteSheet() no usable sprite-sheet module " + place.name(moduleName));
    failed[key] = stamp;
  }
  return module;
}

std::shared_ptr<platform::Image> SpriteSheet::newFrameImage(const std::string& frameName) const {
  const auto number = module.getFrameIndex(frameName);
  if (!number) return nullptr;
  // A listed name can still give no picture, when the image was not loaded or the sheet lacks that
  // frame number.
  const platform::SheetFrame* frame = imageSheet ? imageSheet->frame(*number) : nullptr;
  if (!frame) return nullptr;
  return platform::newImageRect(imageSheet, *number, frame->width, frame->height);
}

std::optional<SpriteSheet> loadSpriteSheet(const std::string& moduleName, platform::Directory imageDir) {
  return loadSpriteSheet(moduleName, moduleName + ".png", imageDir);
}

std::optional<SpriteSheet> loadSpriteSheet(const std::string& moduleName, const std::string& imageFile,
                                           platform::Directory imageDir) {
  auto module = readSheetModule(moduleName);
  if (!module) return std::nullopt;
  // Can be null; the sheet is returned all the same, so its frame names still answer lookups.
  auto imageSheet = platform::newImageSheet(imageFile, imageDir, module->getSheet());
  return SpriteSheet{moduleName, std::move(*module), std::move(imageSheet)};
}

std::optional<SpriteSheet> loadSpriteSheet(const std::string& moduleName, const platform::FilePlace& place) {
  auto module = readSheetModule(moduleName, place);
  if (!module) return std::nullopt;
  auto imageSheet = platform::newImageSheet(place.name(moduleName + ".png"), place.dir, module->getSheet());
  return SpriteSheet{moduleName, std::move(*module), std::move(imageSheet)};
}

std::string attachmentPictureKey(const std::string& attachmentName) {
  // For "body/arm/hand" the key is "hand"; without a slash it is the whole name, and with a
  // trailing slash it is empty.
  const auto slash = attachmentName.rfind('/');
  return slash == std::string::npos ? attachmentName : attachmentName.substr(slash + 1);
}

// The result points into the caller's list and is valid only while that list is unchanged.
const SpriteSheet* findFrameSheet(const std::vector<SpriteSheet>& sheets, const std::string& frameName) {
  for (const SpriteSheet& sheet : sheets) {
    if (sheet.module.getFrameIndex(frameName)) return &sheet;
  }
  return nullptr;
}

}  // namespace CMN
