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

// The largest picture side the app decodes, whatever the renderer allows: 8192 x 8192 pixels are
// 256 MB once decoded, many times any picture of ours.
constexpr int kMostPictureSide = 8192;

// Whether a picture of this size may be decoded where no side may exceed `mostSide`; when not, the
// log line says so. The size comes from the header, so a file that lies about it is refused before
// anything is allocated for it.
bool mayDecode(const std::string& path, PixelSize size, int mostSide = kMostPictureSide);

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
// that file exists, else the named file. None, with a log line, when neither exists, the file is not a
// PNG or JPEG, or it is larger than kMostPictureSide.
std::optional<ImageFile> resolveImageFile(const std::string& file, Directory dir);

}  // namespace platform
