#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/ImageSheet.h"
#include "platform/system/FileSystem.h"

namespace CMN {

// The app's list of frame-based sprite sheets: per sheet identifier its frame names in the sheet's
// frame order (the k-th name is frame k), and optionally a test of which identifiers are its own.
struct SpriteDataRegistry {
  std::map<std::string, std::vector<std::string>> kSpriteFrameNames;
  std::function<bool(const std::string&)> isValidSpriteID;
};

struct SpriteSheetInfo {
  std::shared_ptr<const platform::ImageSheet> imageSheet;
  bool isHighRes = false;  // pictures of a high-resolution sheet are shown at half scale
  std::map<std::string, int> frameNames;
};

// A shared cache of the image sheets of frame-based sprites, each built once from its sheet data
// module (the old packer format) in the base or the "-hd" variant, and released when its last user
// unregisters.
namespace SpriteLoader {

// The registry the loader reads; none until the app supplies one.
void setSpriteDataRegistry(std::shared_ptr<const SpriteDataRegistry> registry);

// Registers `user` (a display object's identity) as a user of the sheet. None, with an error line,
// for an identifier the registry rejects or a sheet that cannot be built; nobody is registered then.
std::optional<SpriteSheetInfo> getSpriteSheetInfo(
    const std::string& spriteSheetID, const void* user,
    std::optional<platform::Directory> directory = std::nullopt);

// Removes the user from every sheet and releases every sheet left without users.
void unregisterVideoClip(const void* user);

bool isCached(const std::string& spriteSheetID);

}  // namespace SpriteLoader

}  // namespace CMN
