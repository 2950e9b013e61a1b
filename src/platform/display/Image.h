#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/display/ImageInfo.h"
#include "platform/display/ImageSheet.h"
#include "platform/display/PaintedObject.h"

namespace platform {

// A picture of a whole file or of one frame of an image sheet, drawn at imageWidth x imageHeight.
// A trimmed frame keeps its place in its untrimmed canvas: the canvas, not the trimmed rectangle,
// is placed by the anchors, and localBounds() is the trimmed rectangle that is drawn.
class Image : public PaintedObject {
 public:
  Image(ImageFile file, double w, double h);
  // `frame` must be a frame number of the sheet.
  Image(const ImageSheet& sheet, int frame, double w, double h);

  std::string_view typeName() const override { return "Image"; }
  double width() const override { return imageWidth; }
  double height() const override { return imageHeight; }
  Bounds localBounds() const override;
  void describe(std::ostream& out) const override;

  const ImageFile& file() const { return file_; }
  // The pixels of the file that are drawn: the whole file, or the frame's rectangle.
  PixelRect sourceRect() const { return source_; }
  // The sheet frame shown, in the sheet's units; none for a picture of a whole file.
  const std::optional<SheetFrame>& sheetFrame() const { return frame_; }

  double imageWidth, imageHeight;

 protected:
  void showFrame(const ImageSheet& sheet, int frame, double w, double h);

 private:
  ImageFile file_;
  std::optional<SheetFrame> frame_;
  PixelRect source_;
};

// nullptr, with a log line, when the file does not exist or is no picture.
std::shared_ptr<Image> newImageRect(const std::string& file, Directory dir, double w, double h);
std::shared_ptr<Image> newImageRect(const std::string& file, double w, double h);
// At its natural size: the file's pixels divided by the scale of the variant read.
std::shared_ptr<Image> newImage(const std::string& file, Directory dir = Directory::resource);
// nullptr, with a log line, without a sheet or for a frame number the sheet does not have.
std::shared_ptr<Image> newImageRect(const std::shared_ptr<const ImageSheet>& sheet, int frame, double w,
                                    double h);

}  // namespace platform
