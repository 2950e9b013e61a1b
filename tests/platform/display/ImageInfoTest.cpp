/*
 * Checks that a picture's pixel size is read from PNG and JPEG headers, first from bytes in memory
 * and then from files on disk. The inputs are built here: valid files come from pngBytes and jpeg,
 * and broken ones are made by overwriting a byte or cutting the end off a valid one. Those edits
 * use fixed offsets, so a change to the layout of either builder changes what the broken cases
 * test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/ImageFixtures.h"
#include "platform/display/ImageInfo.h"
#include "platform/system/FileSystem.h"

using namespace platform;
using platform::testing::pngBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// SOI, an APP0 segment, then a frame header of the given marker, then SOS.
Bytes jpeg(std::uint8_t sofMarker, int w, int h, bool fillBytes = false) {
  // The APP0 segment takes bytes 2 to 9, its length at 4 and 5, so the frame header starts at byte
  // 10 when there are no fill bytes.
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
  if (fillBytes) b.insert(b.end(), {0xFF, 0xFF});
  // The length 0x0B counts itself: 2 for the length, 1 for the precision, 2 each for height and
  // width, 1 for the component count and 3 for the component. Height comes before width.
  b.insert(b.end(),
           {0xFF, sofMarker, 0x00, 0x0B, 8, static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
            static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 1, 1, 0x11, 0});
  b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
  return b;
}

Bytes withByte(Bytes b, std::size_t at, std::uint8_t value) {
  b[at] = value;
  return b;
}

Bytes cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

TEST(ImageInfo, ReadsTheDeclaredSizeFromPngAndJpegHeaders) {
  const struct {
    const char* what;
    Bytes bytes;
    PixelSize size;
  } cases[] = {
      {"png", pngBytes(37, 5), {37, 5}},
      {"baseline jpeg", jpeg(0xC0, 570, 380), {570, 380}},
      {"progressive jpeg", jpeg(0xC2, 1140, 760), {1140, 760}},
      {"jpeg with fill bytes before a marker", jpeg(0xC1, 3, 2, true), {3, 2}},
  };
  for (const auto& c : cases) {
    const auto size = imageSizeOf(c.bytes);
    ASSERT_TRUE(size) << c.what;
    EXPECT_EQ(*size, c.size) << c.what;
  }
}

TEST(ImageInfo, BrokenOrForeignHeadersGiveNone) {
  // In a PNG the IHDR length ends at byte 11, its type starts at 12 and the width fills 16 to 19.
  // Setting byte 16 to 0x80 thus gives 0x80000004, and cutting at 20 keeps the width but loses the
  // height.
  const Bytes png = pngBytes(4, 4);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"png signature only", cut(png, 8)},
      {"png cut inside IHDR", cut(png, 20)},
      {"png whose first chunk is not IHDR", withByte(png, 12, 'X')},
      {"png with a wrong IHDR length", withByte(png, 11, 12)},
      {"png of zero width", withByte(withByte(png, 18, 0), 19, 0)},
      {"png wider than an int", withByte(png, 16, 0x80)},
      {"jpeg of zero height", jpeg(0xC0, 10, 0)},
      {"jpeg with the Huffman table marker only", jpeg(0xC4, 10, 10)},
      {"jpeg cut inside the frame header", cut(jpeg(0xC0, 10, 10), 16)},
      {"jpeg segment longer than the file", withByte(jpeg(0xC0, 10, 10), 4, 0x7F)},
      {"jpeg segment length below 2", withByte(jpeg(0xC0, 10, 10), 5, 0x01)},
      {"jpeg scan before any frame header", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9}},
      {"jpeg with garbage between segments", withByte(jpeg(0xC0, 10, 10), 10, 0x00)},
      {"jpeg of SOI only", Bytes{0xFF, 0xD8}},
      {"jpeg ending in fill bytes", Bytes{0xFF, 0xD8, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) EXPECT_EQ(imageSizeOf(c.bytes), std::nullopt) << c.what;
}

// Metadata segments of 60,000 bytes each ahead of the frame header.
Bytes jpegAfterMetadata(int segments, int w, int h) {
  Bytes b = jpeg(0xC0, w, h);
  for (int i = 0; i < segments; ++i) {
    // 0xEA60 is 60,000 and includes the two length bytes but not the marker, hence the resize to
    // 60,000 + 2.
    Bytes app1 = {0xFF, 0xE1, 0xEA, 0x60};
    app1.resize(60000 + 2, 'x');
    // Goes in right after SOI, so three segments move the frame header from byte 10 to byte
    // 180,016; a cut at 150,000 ends inside the third.
    b.insert(b.begin() + 2, app1.begin(), app1.end());
  }
  return b;
}

// Only the start of a file is read where it holds the size; a JPEG's metadata can push its frame
// header far beyond that.
TEST(ImageInfo, ReadsTheSizeOfAFileFromItsStartOrWhereverTheFrameHeaderLies) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("image-info-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const struct {
    const char* name;
    Bytes bytes;
    std::optional<PixelSize> size;
  } cases[] = {
      {"picture.png", pngBytes(300, 2), PixelSize{300, 2}},
      {"photo.jpg", jpegAfterMetadata(1, 640, 480), PixelSize{640, 480}},
      {"camera.jpg", jpegAfterMetadata(3, 4000, 3000), PixelSize{4000, 3000}},
      {"cut.jpg", cut(jpegAfterMetadata(3, 8, 8), 150000), std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string path = (folder / c.name).string();
    ASSERT_TRUE(files::writeBytes(path, c.bytes));
    EXPECT_EQ(readImageSize(path), c.size) << c.name;
  }
  EXPECT_EQ(readImageSize((folder / "missing.png").string()), std::nullopt);
  std::filesystem::remove_all(folder);
}

}  // namespace
