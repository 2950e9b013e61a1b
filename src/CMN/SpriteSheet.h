#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/ImageSheet.h"
#include "platform/system/FilePlace.h"
#include "platform/system/FileSystem.h"

namespace CMN {

// A sprite-sheet module found by name, and the image sheet made from it.
struct SpriteSheet {
  std::string moduleName;
  platform::SheetModule module;
  std::shared_ptr<const platform::ImageSheet> imageSheet;  // none when the image could not be read

  // A picture of the named frame at the frame's width and height; none for a name the module does
  // not list.
  std::shared_ptr<platform::Image> newFrameImage(const std::string& frameName) const;
};

// The sheet description of a module from the module cache. A module that is missing or malformed
// gives one error line, not one at every use: it is looked for again only once its file has changed.
std::optional<platform::SheetModule> readSheetModule(const std::string& moduleName,
                                                     const platform::FilePlace& place = {});

// The module (as readSheetModule reads it) and its image, the module name + ".png" in `imageDir`. None when
// the module is missing or malformed.
std::optional<SpriteSheet> loadSpriteSheet(const std::string& moduleName,
                                           platform::Directory imageDir = platform::Directory::resource);
// The same with the image file named apart from the module, as for modules in a folder whose
// pictures lie in its "images" folder.
std::optional<SpriteSheet> loadSpriteSheet(const std::string& moduleName, const std::string& imageFile,
                                           platform::Directory imageDir = platform::Directory::resource);

// The module and its image, the module name + ".png", both read from `place`.
std::optional<SpriteSheet> loadSpriteSheet(const std::string& moduleName, const platform::FilePlace& place);

// The frame name an attachment's picture has: the last "/"-separated part of its name.
std::string attachmentPictureKey(const std::string& attachmentName);

// The first sheet, in list order, whose module lists the frame name; null when none does.
const SpriteSheet* findFrameSheet(const std::vector<SpriteSheet>& sheets, const std::string& frameName);

}  // namespace CMN
