/*
 * Checks how an image name becomes a picture file and a content size. The display scale selects
 * the plain or the @2x file, falling back to the plain one, and the content size stays that of the
 * plain file. Files that are absent, unreadable or too large give nullptr and a log line instead
 * of an image. ResourceFolder supplies the files and the display scale, which the tests set before
 * making an image.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/ImageFixtures.h"
#include "platform/display/ImageInfo.h"
#include "support/ResourceFolder.h"

using namespace platform;
using support::ResourceFolder;

namespace {

TEST(Image, ReadsTheDoubleSizeFileFromScale1_5WithTheSameContentSize) {
  const struct {
    double scale;
    const char* file;
    PixelSize pixels;
  } cases[] = {
      {1.0, "pics/ball.png", {24, 16}},
      {1.49, "pics/ball.png", {24, 16}},
      {1.5, "pics/ball@2x.png", {48, 32}},
      {3.0, "pics/ball@2x.png", {48, 32}},
  };
  // The folder is new for each case, so no display scale carries over from the one before.
  for (const auto& c : cases) {
    ResourceFolder res;
    res.writePng("pics/ball.png", 24, 16);
    res.writePng("pics/ball@2x.png", 48, 32);
    res.setDisplayScale(c.scale);
    const auto image = newImage("pics/ball.png");
    ASSERT_TRUE(image) << c.scale;
    EXPECT_EQ(image->file().path, res.path(c.file)) << c.scale;
    EXPECT_EQ(image->file().pixels, c.pixels) << c.scale;
    EXPECT_EQ(image->width(), 24) << c.scale;
    EXPECT_EQ(image->height(), 16) << c.scale;
    // The source rectangle is in pixels of the chosen file, so it doubles with @2x while the width
    // above stays 24.
    EXPECT_EQ(image->sourceRect(), (PixelRect{0, 0, double(c.pixels.width), double(c.pixels.height)}))
        << c.scale;
  }
}

TEST(Image, FallsBackToTheBaseFileWhenTheDoubleSizeOneIsMissing) {
  ResourceFolder res;
  res.writePng("bg.png", 30, 20);
  res.setDisplayScale(2);
  const auto natural = newImage("bg.png");
  ASSERT_TRUE(natural);
  EXPECT_EQ(natural->file().path, res.path("bg.png"));
  // The scale belongs to the file that was found, not to the display: dividing by 2 here would
  // make the picture 15 wide.
  EXPECT_EQ(natural->file().suffixScale, 1);
  EXPECT_EQ(natural->width(), 30);

  const auto sized = newImageRect("bg.png", 570, 380);
  ASSERT_TRUE(sized);
  // The size asked for replaces the natural 30 x 20, and the default anchor is the centre: 570 / 2
  // = 285 and 380 / 2 = 190.
  EXPECT_EQ(sized->localBounds().xMin, -285);
  EXPECT_EQ(sized->localBounds().yMax, 190);
}

TEST(Image, SuffixGoesBeforeTheExtensionOnly) {
  ResourceFolder res;
  // The only dot is in the folder name, so the suffix must go at the very end; a search for the
  // last dot in the whole path would split "v1.0".
  res.writePng("v1.0/pic@2x", 2, 2);
  res.writePng("v1.0/pic", 1, 1);
  res.setDisplayScale(2);
  const auto image = newImage("v1.0/pic");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->file().path, res.path("v1.0/pic@2x"));
}

TEST(Image, MissingOrBrokenFileGivesNullptrAndALogLine) {
  ResourceFolder res;
  // A valid signature followed by three bytes, too few even for the length of the first chunk.
  res.writeFile("broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0});
  LogCapture log;
  EXPECT_EQ(newImage("missing.png"), nullptr);
  EXPECT_EQ(newImageRect("missing.png", Directory::documents, 10, 10), nullptr);
  EXPECT_EQ(newImageRect("broken.png", 10, 10), nullptr);
  EXPECT_EQ(newImageRect("", 10, 10), nullptr);
  EXPECT_TRUE(log.contains("image 'missing.png' not found"));
  EXPECT_TRUE(log.contains("broken.png' is not a PNG or JPEG file"));
}

// Only the header is read to size a picture, so one that claims more than can be decoded is refused
// before any renderer allocates for it.
TEST(Image, PictureLargerThanCanBeDecodedIsLeftOutWithALogLine) {
  ResourceFolder res;
  res.writeFile("huge.png", platform::testing::pngHeader(65535, 65535));
  // One side over the limit is enough, however small the other is.
  res.writeFile("wide.png", platform::testing::pngHeader(kMostPictureSide + 1, 1));
  res.writeFile("largest.png", platform::testing::pngHeader(kMostPictureSide, kMostPictureSide));
  LogCapture log;
  EXPECT_EQ(newImage("huge.png"), nullptr);
  EXPECT_EQ(newImageRect("wide.png", 10, 10), nullptr);
  EXPECT_TRUE(log.contains("huge.png' is 65535 x 65535 pixels, larger than the 8192 x 8192"));
  EXPECT_TRUE(log.contains("wide.png' is 8193 x 1 pixels"));
  // The limit itself is allowed: 8192 x 8192 passes, and as only the header is read, the lack of
  // pixel data does not matter.
  EXPECT_NE(newImage("largest.png"), nullptr);
}

TEST(Image, ReadsPicturesFromTheOtherFolders) {
  ResourceFolder res;
  const std::string& folder = res.rt.files().root(Directory::documents);
  // The folder must be there before the file is written into it.
  files::makeFolders(folder);
  const std::string file = files::join(folder, "photo.png");
  files::writeBytes(file, platform::testing::pngBytes(8, 6));
  const auto image = newImage("photo.png", Directory::documents);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 8);
  EXPECT_EQ(image->height(), 6);
}

}  // namespace
