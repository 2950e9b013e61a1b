// Picture headers come from files in the resource tree and from downloads.
#include <span>

#include "FuzzSupport.h"
#include "platform/display/ImageInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pixels = platform::imageSizeOf(std::span<const std::uint8_t>(data, size));
  if (pixels) fuzz::check(pixels->width > 0 && pixels->height > 0, "a size read from a header is never zero");
  if (platform::isCompleteImage(std::span<const std::uint8_t>(data, size)))
    fuzz::check(pixels.has_value(), "a whole picture has a header");
  return 0;
}
