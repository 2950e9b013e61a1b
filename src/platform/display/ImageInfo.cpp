/*
 * Turns a picture name into a file on disk with a known pixel size, without decoding it.
 * resolveImageFile() tries the display's suffixed variant, then the plain name, reads the size
 * from the file's header and refuses sizes above the limit. The header readers are chosen by the
 * leading signature bytes and check lengths before reading. isCompleteImage() starts from the same
 * header check, then looks at the rest of the bytes for signs of a cut transfer.
 */
#include "platform/display/ImageInfo.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/display/DisplayMetrics.h"

namespace platform {
namespace {

// Reads big-endian, as PNG stores its numbers; the caller must have checked that four bytes exist
// at `at`.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 |
         b[at + 3];
}

std::size_t be16(std::span<const std::uint8_t> b, std::size_t at) {
  return std::size_t{b[at]} << 8 | b[at + 1];
}

std::optional<PixelSize> sizeIfPositive(std::uint32_t w, std::uint32_t h) {
  // The largest 32-bit int, so the casts below cannot turn a huge unsigned size negative.
  constexpr std::uint32_t kMax = 0x7fffffff;
  if (w == 0 || h == 0 || w > kMax || h > kMax) return std::nullopt;
  return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PixelSize> pngSize(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
  // After the 8-byte signature come the chunk length at 8, its type at 12, the width at 16 and the
  // height at 20, so 24 bytes are needed. An IHDR chunk has 13 bytes of data.
  if (b.size() < 24 || be32(b, 8) != 13 || !std::equal(kIhdr, kIhdr + 4, b.begin() + 12)) return std::nullopt;
  return sizeIfPositive(be32(b, 16), be32(b, 20));
}

// Frame headers: C0 to CF except the table markers C4 (Huffman), C8 (reserved) and CC (arithmetic).
bool isFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These markers have no length field after them, so the walk must not try to read one.
bool standsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// Walks the marker segments up to the first frame header; the picture data starts only after the
// start-of-scan marker, so a frame header must come before it.
std::optional<PixelSize> jpegSize(std::span<const std::uint8_t> b) {
  // Starts past the two-byte start marker that imageSizeOf() has already matched.
  std::size_t i = 2;
  while (i < b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    while (i < b.size() && b[i] == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) return std::nullopt;
    const std::uint8_t marker = b[i++];
    if (standsAlone(marker)) continue;
    // No frame header can follow an end of image or a start of scan, and 00 is no marker. The last
    // test makes sure both length bytes can be read.
    if (marker == 0x00 || marker == 0xD9 || marker == 0xDA || i + 2 > b.size()) return std::nullopt;
    const std::size_t length = be16(b, i);
    // The length counts its own two bytes, so less than 2 is invalid. Comparing with the bytes
    // left keeps the next step inside the data.
    if (length < 2 || length > b.size() - i) return std::nullopt;
    if (isFrameHeader(marker)) {
      // Seven bytes cover the length, the sample precision, the height and the width. Height is
      // stored first, at i + 3, hence the swapped order of the arguments below.
      if (length < 7) return std::nullopt;
      return sizeIfPositive(static_cast<std::uint32_t>(be16(b, i + 5)),
                            static_cast<std::uint32_t>(be16(b, i + 3)));
    }
    i += length;
  }
  return std::nullopt;
}

// The effect of each byte value on a CRC-32, worked out at compile time with the reflected
// polynomial that PNG uses.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// The register starts with all bits set and is inverted at the end, as the standard requires; the
// text "123456789" gives 0xCBF43926.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool isChunk(std::span<const std::uint8_t> b, std::size_t at, std::string_view type) {
  return std::equal(type.begin(), type.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// After a valid header: every chunk in bounds with a matching checksum, IHDR first, some IDAT, and IEND last.
bool isCompletePng(std::span<const std::uint8_t> b) {
  bool hasData = false;
  // A chunk takes at least 12 bytes: length, type and checksum. `at` advances by lengths already
  // checked, so the unsigned subtraction cannot wrap.
  for (std::size_t at = 8; b.size() - at >= 12;) {
    const std::size_t length = be32(b, at);
    if (length > b.size() - at - 12) return false;
    // The checksum covers type and data but not the length. For the 13-byte IHDR at 8 it covers
    // bytes 12 to 28 and is stored at 29; the next chunk starts at 33.
    if (crc32(b.subspan(at + 4, length + 4)) != be32(b, at + 8 + length)) return false;
    hasData = hasData || isChunk(b, at, "IDAT");
    // Bytes after IEND also make the picture incomplete.
    if (isChunk(b, at, "IEND")) return hasData && at + 12 + length == b.size();
    at += 12 + length;
  }
  return false;
}

bool isCompleteJpeg(std::span<const std::uint8_t> b) {
  // The end marker must be the last two bytes, so a file with anything after it is refused.
  return b.size() >= 4 && b[b.size() - 2] == 0xFF && b[b.size() - 1] == 0xD9;
}

std::string withSuffix(const std::string& file, const std::string& suffix) {
  const auto dot = file.rfind('.');
  const auto slash = file.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + suffix;
  return file.substr(0, dot) + suffix + file.substr(dot);
}

std::optional<std::string> existingFile(const std::string& name, Directory dir) {
  auto path = Runtime::current().files().pathForFile(name, dir);
  if (!path || !files::exists(*path) || files::isFolder(*path)) return std::nullopt;
  return path;
}

}  // namespace

bool isCompleteImage(std::span<const std::uint8_t> bytes) {
  // Besides checking the header, this guarantees that bytes[0] exists and that it tells the two
  // formats apart.
  if (!imageSizeOf(bytes)) return false;
  return bytes[0] == 0xFF ? isCompleteJpeg(bytes) : isCompletePng(bytes);
}

std::optional<PixelSize> imageSizeOf(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes.begin())) return pngSize(bytes);
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return jpegSize(bytes);
  return std::nullopt;
}

// A PNG's size is in its first 24 bytes, a JPEG's in its frame header after the metadata: the start
// of the file is enough but where the metadata runs past it.
std::optional<PixelSize> readImageSize(const std::string& path) {
  constexpr std::size_t kHead = std::size_t{64} * 1024;
  const auto head = files::readHead(path, kHead);
  if (!head) return std::nullopt;
  // A head shorter than kHead is the whole file, so reading again could not find more.
  if (const auto size = imageSizeOf(*head); size || head->size() < kHead) return size;
  const auto bytes = files::readBytes(path);
  if (!bytes) return std::nullopt;
  return imageSizeOf(*bytes);
}

bool mayDecode(const std::string& path, PixelSize size, int mostSide) {
  // Sides are compared one by one, so no product of the two can overflow.
  if (size.width <= mostSide && size.height <= mostSide) return true;
  logLine("image '" + path + "' is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
          " pixels, larger than the " + std::to_string(mostSide) + " x " + std::to_string(mostSide) +
          " that can be decoded; it is left out");
  return false;
}

std::optional<ImageFile> resolveImageFile(const std::string& file, Directory dir) {
  const DisplayMetrics& display = Runtime::current().display();
  std::optional<std::string> path;
  double suffixScale = 1;
  if (!display.imageSuffix().empty()) {
    path = existingFile(withSuffix(file, display.imageSuffix()), dir);
    // The scale changes only when the variant was found; the plain file keeps 1.
    if (path) suffixScale = display.imageSuffixScale();
  }
  if (!path) path = existingFile(file, dir);
  if (!path) {
    logLine("image '" + file + "' not found in " + std::string(directoryName(dir)));
    return std::nullopt;
  }
  // The size is that of the file chosen above. A variant that exists but cannot be read as a
  // picture gives none, with no second try at the plain name.
  const auto size = readImageSize(*path);
  if (!size) {
    logLine("image '" + *path + "' is not a PNG or JPEG file");
    return std::nullopt;
  }
  if (!mayDecode(*path, *size)) return std::nullopt;
  return ImageFile{*path, *size, suffixScale};
}

}  // namespace platform
