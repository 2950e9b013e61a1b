/*
 * Follows a sprite sheet from the packer's JSON to the image on screen: parseSheetModule checks
 * the module, newImageSheet joins its frames to a picture file, and newImageRect shows one frame.
 * Frame numbers count from 1, and sizes are in content units whichever file is read. A trimmed
 * frame is placed as if its whole canvas were there, which the bounds tests work out in numbers.
 * Bad modules, frame numbers and files give an empty result, not an exception.
 */
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/ImageSheet.h"
#include "support/ResourceFolder.h"

using namespace platform;
using nlohmann::json;
using support::ResourceFolder;

namespace {

// Frames as a packer writes them: trimmed ones carry their canvas.
const json kUiModule = json::parse(R"({
  "sheet": {
    "frames": [
      {"x": 0, "y": 0, "width": 123, "height": 169, "sourceX": 0, "sourceY": 0, "sourceWidth": 123, "sourceHeight": 170},
      {"x": 124, "y": 0, "width": 115, "height": 166, "sourceX": 1, "sourceY": 4, "sourceWidth": 123, "sourceHeight": 170},
      {"x": 240, "y": 0, "width": 188, "height": 154},
      {"x": 0, "y": 171, "width": 188, "height": 148, "sourceX": 0, "sourceY": 3, "sourceWidth": 188, "sourceHeight": 154},
      {"x": 189, "y": 171, "width": 124, "height": 170, "sourceX": 0, "sourceY": 0, "sourceWidth": 123, "sourceHeight": 170}
    ],
    "sheetContentWidth": 512,
    "sheetContentHeight": 512
  },
  "frameIndex": {"book": 1, "book_gold": 2, "ghost": 3, "ghost_front": 4, "puff 2.png": 5}
})");

std::shared_ptr<const ImageSheet> uiSheet(ResourceFolder& res) {
  // The module declares 512 x 512 content, yet the picture is 64 x 64: the tests that use this
  // sheet check content units only, so the two need not agree.
  res.writePng("ui.png", 64, 64);
  const auto module = parseSheetModule(kUiModule);
  // Null when the module is refused, so callers assert on the sheet before using it.
  return module ? newImageSheet("ui.png", Directory::resource, module->getSheet()) : nullptr;
}

TEST(ImageSheet, FramesAreCountedFromOneAndFoundByName) {
  ResourceFolder res;
  const auto module = parseSheetModule(kUiModule);
  ASSERT_TRUE(module);
  EXPECT_EQ(module->getFrameIndex("ghost"), 3);
  EXPECT_EQ(module->getFrameIndex("puff 2.png"), 5);
  // Names are matched with their case.
  EXPECT_EQ(module->getFrameIndex("Ghost"), std::nullopt);
  const auto sheet = uiSheet(res);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->frameCount(), 5);
  EXPECT_EQ(sheet->frame(1)->width, 123);
  EXPECT_EQ(sheet->frame(3)->width, 188);
  EXPECT_FALSE(sheet->frame(3)->trim);
  // Valid numbers run from 1 to frameCount(); both neighbours of that range give null here and no
  // image below.
  EXPECT_EQ(sheet->frame(0), nullptr);
  EXPECT_EQ(sheet->frame(6), nullptr);
  LogCapture log;
  EXPECT_EQ(newImageRect(sheet, 0, 10, 10), nullptr);
  EXPECT_EQ(newImageRect(sheet, 6, 10, 10), nullptr);
  EXPECT_EQ(newImageRect(nullptr, 1, 10, 10), nullptr);
}

TEST(ImageSheet, TrimmedFrameIsDrawnInItsCanvasPlacedByTheAnchors) {
  ResourceFolder res;
  const auto sheet = uiSheet(res);
  ASSERT_TRUE(sheet);
  // Frame 2 is 115 x 166, cut from a 123 x 170 canvas at (1, 4). Centred, the canvas starts at
  // (-61.5, -85), so the frame starts at (-60.5, -81) and ends at (54.5, 85). At twice the size
  // the canvas and the offset double too: -123 + 2 = -121 and -170 + 8 = -162. With the anchor at
  // bottom right the canvas starts at (-123, -170), which puts the frame at (-122, -166).
  const struct {
    const char* what;
    int frame;
    double w, h, anchorX, anchorY;
    Bounds expected;
  } cases[] = {
      {"untrimmed", 3, 188, 154, 0.5, 0.5, Bounds::of(-94, -77, 94, 77)},
      {"trimmed, centred", 2, 115, 166, 0.5, 0.5, Bounds::of(-60.5, -81, 54.5, 85)},
      {"trimmed, twice the size", 2, 230, 332, 0.5, 0.5, Bounds::of(-121, -162, 109, 170)},
      {"trimmed, top-left anchor", 2, 115, 166, 0, 0, Bounds::of(1, 4, 116, 170)},
      {"trimmed, bottom-right anchor", 2, 115, 166, 1, 1, Bounds::of(-122, -166, -7, 0)},
      {"canvas equal to the frame", 4, 188, 148, 0.5, 0.5, Bounds::of(-94, -74, 94, 74)},
      {"frame one unit larger than its canvas", 5, 124, 170, 0.5, 0.5, Bounds::of(-61.5, -85, 62.5, 85)},
  };
  for (const auto& c : cases) {
    const auto image = newImageRect(sheet, c.frame, c.w, c.h);
    ASSERT_TRUE(image) << c.what;
    image->anchorX = c.anchorX;
    image->anchorY = c.anchorY;
    const Bounds b = image->localBounds();
    EXPECT_DOUBLE_EQ(b.xMin, c.expected.xMin) << c.what;
    EXPECT_DOUBLE_EQ(b.yMin, c.expected.yMin) << c.what;
    EXPECT_DOUBLE_EQ(b.xMax, c.expected.xMax) << c.what;
    EXPECT_DOUBLE_EQ(b.yMax, c.expected.yMax) << c.what;
    // The width stays the one asked for; the canvas moves the frame but does not enlarge it.
    EXPECT_DOUBLE_EQ(image->width(), c.w) << c.what;
  }
}

// The ghost and its front picture are cut from canvases of one size: centred on one point, a pixel
// of the canvas lands on the same content point in both, at any anchor and size.
TEST(ImageSheet, FramesCutFromOneCanvasSizeStackInRegister) {
  ResourceFolder res;
  const auto sheet = uiSheet(res);
  ASSERT_TRUE(sheet);
  for (double anchor : {0.0, 0.5, 1.0}) {
    for (double scale : {1.0, 2.5}) {
      Point canvasTopLeft[2];
      int i = 0;
      for (int frame : {3, 4}) {
        const SheetFrame& f = *sheet->frame(frame);
        const auto image = newImageRect(sheet, frame, f.width * scale, f.height * scale);
        image->anchorX = image->anchorY = anchor;
        image->x = 240;
        image->y = 160;
        const Bounds b = image->contentBounds();
        // An untrimmed frame is its own canvas, with no offset.
        const FrameTrim t = f.trim.value_or(FrameTrim{0, 0, f.width, f.height});
        // Goes back from the frame's corner to the canvas corner. At anchor 0.5 and scale 1, frame
        // 3 is 154 high and starts at y = 160 - 77 = 83; frame 4 is 148 high and starts at 160 -
        // 74 = 86, and taking off its sourceY of 3 gives 83 again.
        canvasTopLeft[i++] = {b.xMin - t.sourceX * scale, b.yMin - t.sourceY * scale};
      }
      EXPECT_DOUBLE_EQ(canvasTopLeft[0].x, canvasTopLeft[1].x) << anchor << " " << scale;
      EXPECT_DOUBLE_EQ(canvasTopLeft[0].y, canvasTopLeft[1].y) << anchor << " " << scale;
    }
  }
}

TEST(ImageSheet, FramesKeepTheirContentSizeWhicheverFileIsRead) {
  const json module = json::parse(R"({"sheet": {"frames": [{"x": 2, "y": 4, "width": 10, "height": 6}],
                                      "sheetContentWidth": 32, "sheetContentHeight": 32}})");
  // The @2x file is taken from display scale 1.5 on. It has 64 pixels for 32 content units, so the
  // frame's pixel rectangle doubles while its content size stays 10 x 6.
  const struct {
    double scale;
    PixelRect pixels;
  } cases[] = {{1.49, {2, 4, 10, 6}}, {1.5, {4, 8, 20, 12}}};
  for (const auto& c : cases) {
    ResourceFolder res;
    res.writePng("s.png", 32, 32);
    res.writePng("s@2x.png", 64, 64);
    res.setDisplayScale(c.scale);
    const auto sheet = newImageSheet("s.png", Directory::resource, parseSheetModule(module)->getSheet());
    ASSERT_TRUE(sheet);
    const auto image = newImageRect(sheet, 1, 10, 6);
    EXPECT_EQ(image->sourceRect(), c.pixels) << c.scale;
    EXPECT_EQ(image->width(), 10) << c.scale;
    EXPECT_EQ(image->height(), 6) << c.scale;
  }
}

// Sheets of the old packer have no content size: their frames are in the pixels of the named file.
TEST(ImageSheet, SheetWithoutContentSizeCountsPixelsOfTheNamedFile) {
  ResourceFolder res;
  res.writePng("old.png", 16, 16);
  res.writePng("old@2x.png", 32, 32);
  res.setDisplayScale(2);
  const auto sheet =
      newImageSheet("old.png", Directory::resource, SheetOptions{{{1, 2, 3, 4, std::nullopt}}});
  ASSERT_TRUE(sheet);
  // The units are pixels of the 16 x 16 old.png, but at display scale 2 the 32 x 32 file is read,
  // so {1, 2, 3, 4} doubles.
  EXPECT_EQ(sheet->pixelRect(*sheet->frame(1)), (PixelRect{2, 4, 6, 8}));
}

TEST(ImageSheet, MissingImageGivesNullptr) {
  ResourceFolder res;
  LogCapture log;
  EXPECT_EQ(newImageSheet("nothing.png", Directory::resource, parseSheetModule(kUiModule)->getSheet()),
            nullptr);
}

TEST(ImageSheet, MalformedModuleGivesNoneWithALogLine) {
  // Each text is valid JSON with a fault in its structure or values. Canvas fields must come
  // complete: sourceX and sourceY alone are refused. An index must be a whole number that names an
  // existing frame, so with one frame both 0 and 2 fail.
  const char* cases[] = {
      R"([])",
      R"({"frameIndex": {}})",
      R"({"sheet": []})",
      R"({"sheet": {"frames": {}}})",
      R"({"sheet": {"frames": [7]}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5}]}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": "5", "height": 5}]}})",
      R"({"sheet": {"frames": [{"x": -1, "y": 0, "width": 5, "height": 5}]}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 0, "height": 5}]}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5, "sourceX": 1, "sourceY": 1}]}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5, "sourceX": 0, "sourceY": 0,
                                "sourceWidth": 0, "sourceHeight": 5}]}})",
      R"({"sheet": {"frames": [], "sheetContentWidth": 0}})",
      R"({"sheet": {"frames": [], "sheetContentHeight": null}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]}, "frameIndex": []})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]}, "frameIndex": {"a": 0}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]}, "frameIndex": {"a": 2}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]}, "frameIndex": {"a": 1.5}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]}, "frameIndex": {"a": 18446744073709551615}})",
      // Beyond any picture the app decodes: what is made from these sizes would be as large.
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 1e308, "height": 5}]}})",
      R"({"sheet": {"frames": [{"x": 2147483648, "y": 0, "width": 5, "height": 5}]}})",
      R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5, "sourceX": 0, "sourceY": 0,
                                "sourceWidth": 5, "sourceHeight": 65537}]}})",
      R"({"sheet": {"frames": [], "sheetContentWidth": 1e300}})",
  };
  for (const char* text : cases) {
    // With exceptions off, a typing error in a case gives a discarded value; the assertion then
    // stops the test, so that broken JSON cannot pass for a refused module.
    const json module = json::parse(text, nullptr, false);
    ASSERT_FALSE(module.is_discarded()) << text;
    // Made anew for each case, so the count of 1 below belongs to this module alone.
    LogCapture log;
    EXPECT_EQ(parseSheetModule(module), std::nullopt) << text;
    EXPECT_EQ(log.count("sprite-sheet module: "), 1) << text;
  }
  // JSON text cannot spell infinity, but a module built in code can hold it.
  json infinite = json::parse(R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 5, "height": 5}]}})");
  // Overwrites the one valid width, so nothing else in the module can be the cause of the refusal.
  infinite["sheet"]["frames"][0]["width"] = std::numeric_limits<double>::infinity();
  LogCapture log;
  EXPECT_EQ(parseSheetModule(infinite), std::nullopt);
}

}  // namespace
