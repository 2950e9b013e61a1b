/*
 * Resolves an image file and keeps its size in content units: 600 pixels at a suffix scale of 2
 * become 300.
 */
#include "platform/display/Mask.h"

#include "platform/display/ImageInfo.h"

namespace platform {

std::shared_ptr<Mask> newMask(const std::string& file, Directory dir) {
  const auto resolved = resolveImageFile(file, dir);
  if (!resolved) return nullptr;
  return std::make_shared<Mask>(Mask{resolved->path, resolved->pixels.width / resolved->suffixScale,
                                     resolved->pixels.height / resolved->suffixScale});
}

}  // namespace platform
