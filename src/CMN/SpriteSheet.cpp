#include "CMN/SpriteSheet.h"

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN {

std::shared_ptr<platform::Image> SpriteSheet::newFrameImage(const std::string& frameName) const {
  const auto number = module.getFrameIndex(frameName);
  if (!number) return nullptr;
  const platform::SheetFrame* frame = imageSheet ? imageSheet->frame(*number) : nullptr;
  if (!frame) return nullptr;
  return platform::newImageRect(imageSheet, *number, frame->width, frame->height);
}

std::optional<SpriteSheet> loadSpriteSheet(const std::string& moduleName, platform::Directory imageDir) {
  return loadSpriteSheet(moduleName, moduleName + ".png", imageDir);
}

std::optional<SpriteSheet> loadSpriteSheet(const std::string& moduleName, const std::string& imageFile,
                                           platform::Directory imageDir) {
  const auto data = platform::Runtime::current().modules().require(moduleName);
  auto module = data ? platform::parseSheetModule(*data) : std::nullopt;
  if (!module) {
    KPUtil::logError("loadSpriteSheet() no usable sprite-sheet module " + moduleName);
    return std::nullopt;
  }
  auto imageSheet = platform::newImageSheet(imageFile, imageDir, module->getSheet());
  return SpriteSheet{moduleName, std::move(*module), std::move(imageSheet)};
}

const SpriteSheet* findFrameSheet(const std::vector<SpriteSheet>& sheets, const std::string& frameName) {
  for (const SpriteSheet& sheet : sheets) {
    if (sheet.module.getFrameIndex(frameName)) return &sheet;
  }
  return nullptr;
}

}  // namespace CMN
