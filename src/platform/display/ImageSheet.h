#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/ImageInfo.h"

namespace platform {

// Where a trimmed frame lay in its untrimmed canvas, in the sheet's own units.
struct FrameTrim {
  double sourceX = 0, sourceY = 0;
  double sourceWidth = 0, sourceHeight = 0;
};

// One frame of a packed image, in the sheet's own units.
struct SheetFrame {
  double x = 0, y = 0;
  double width = 0, height = 0;
  std::optional<FrameTrim> trim;
};

// The description of a packed image. Without a content size the frames are in the pixels of the
// named file.
struct SheetOptions {
  std::vector<SheetFrame> frames;  // frame n is frames[n - 1]
  std::optional<double> sheetContentWidth, sheetContentHeight;
};

// A rectangle of a picture file, in its pixels.
struct PixelRect {
  double x = 0, y = 0;
  double width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// A packed image and its frames. The frames stay in the sheet's units whichever file was read; only
// their rectangles in the file follow the file's real size.
class ImageSheet {
 public:
  ImageSheet(ImageFile file, SheetOptions options);

  const ImageFile& file() const { return file_; }
  int frameCount() const { return static_cast<int>(options_.frames.size()); }
  // Counted from 1; nullptr for a number the sheet does not have.
  const SheetFrame* frame(int n) const;
  PixelRect pixelRect(const SheetFrame& frame) const;

 private:
  ImageFile file_;
  SheetOptions options_;
  double xRatio_ = 1, yRatio_ = 1;
};

// nullptr, with a log line, when the image file does not exist.
std::shared_ptr<const ImageSheet> newImageSheet(const std::string& file, Directory dir, SheetOptions options);

// A sprite-sheet module: the sheet description and the frame numbers by name.
struct SheetModule {
  SheetOptions sheet;
  std::map<std::string, int> frameIndex;

  const SheetOptions& getSheet() const { return sheet; }
  std::optional<int> getFrameIndex(const std::string& name) const;
};

// Reads {"sheet": {"frames": [...], "sheetContentWidth", "sheetContentHeight"}, "frameIndex": {...}}.
// Never throws; none, with a log line naming the fault, for anything malformed.
std::optional<SheetModule> parseSheetModule(const nlohmann::json& module);

}  // namespace platform
