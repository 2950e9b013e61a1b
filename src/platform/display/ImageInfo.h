#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/system/FileSystem.h"

namespace platform {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size a PNG (its IHDR chunk) or a JPEG (its frame header) declares, read without decoding the
// picture. None for anything else, for a header that is cut short and for a zero size.
std::optional<PixelSize> imageSizeOf(std::span<const std::uint8_t> bytes);
std::optional<PixelSize> readImageSize(const std::string& path);

// A PNG whose chunks are all there with their checksums, from the header through IDAT to IEND, or
// a JPEG with its frame header and its end marker: a picture that arrived whole. A header alone does
// not make one, so a file cut short in transfer is refused.
bool isCompleteImage(std::span<const std::uint8_t> bytes);

// The file a picture name reads on this display, and how many of its pixels make one content unit.
struct ImageFile {
  std::string path;
  PixelSize pixels;
  double suffixScale = 1;
};

// On displays of 1.5 device pixels per content unit or more, name + "@2x" before the extension when
// that file exists, else the named file. None, with a log line, when neither exists or the file is
// not a PNG or JPEG.
std::optional<ImageFile> resolveImageFile(const std::string& file, Directory dir);

}  // namespace platform
