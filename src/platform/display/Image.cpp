/*
 * Builds drawable pictures from a whole file or from one sheet frame, and works out the box each
 * one fills. The factories resolve the file or check the frame first and return nullptr on
 * failure, so a constructor gets a file already measured. Showing a frame updates the file, frame,
 * source rectangle and drawn size together, and localBounds() relies on their agreement.
 */
#include "platform/display/Image.h"

#include "platform/core/Log.h"

namespace platform {

// source_ is computed from file_, so file_ must stay declared before it in the class.
Image::Image(ImageFile file, double w, double h)
    : imageWidth(w),
      imageHeight(h),
      file_(std::move(file)),
      source_{0, 0, static_cast<double>(file_.pixels.width), static_cast<double>(file_.pixels.height)} {}

Image::Image(const ImageSheet& sheet, int frame, double w, double h) : Image(sheet.file(), w, h) {
  showFrame(sheet, frame, w, h);
}

void Image::showFrame(const ImageSheet& sheet, int frame, double w, double h) {
  const SheetFrame* f = sheet.frame(frame);
  // An unknown frame leaves the picture as it was, its size included.
  if (!f) return;
  if (file_.path != sheet.file().path) file_ = sheet.file();
  frame_ = *f;
  source_ = sheet.pixelRect(*f);
  imageWidth = w;
  imageHeight = h;
}

// The canvas is scaled with the picture, so the trimmed rectangle keeps its place at any size; a
// frame larger than its canvas (packer rounding) is used as it is.
Bounds Image::localBounds() const {
  if (!frame_ || !frame_->trim) return anchoredBox(imageWidth, imageHeight);
  const FrameTrim& t = *frame_->trim;
  // A canvas 100 wide holding a 40-wide frame at sourceX 30, drawn 80 wide with anchorX 0.5, has
  // kx 2: left is (30 - 50) * 2 = -40 and right is 40. A zero frame size takes scale 1 to avoid
  // dividing by zero.
  const double kx = frame_->width > 0 ? imageWidth / frame_->width : 1;
  const double ky = frame_->height > 0 ? imageHeight / frame_->height : 1;
  const double left = (t.sourceX - anchorX * t.sourceWidth) * kx;
  const double top = (t.sourceY - anchorY * t.sourceHeight) * ky;
  return Bounds::of(left, top, left + imageWidth, top + imageHeight);
}

void Image::describe(std::ostream& out) const {
  PaintedObject::describe(out);
  out << " file=" << file_.path;
  if (frame_)
    out << " frame=" << source_.x << "," << source_.y << "," << source_.width << "x" << source_.height;
}

std::shared_ptr<Image> newImageRect(const std::string& file, Directory dir, double w, double h) {
  auto resolved = resolveImageFile(file, dir);
  if (!resolved) return nullptr;
  return make<Image>(std::move(*resolved), w, h);
}

std::shared_ptr<Image> newImageRect(const std::string& file, double w, double h) {
  return newImageRect(file, Directory::resource, w, h);
}

std::shared_ptr<Image> newImage(const std::string& file, Directory dir) {
  auto resolved = resolveImageFile(file, dir);
  if (!resolved) return nullptr;
  // A variant 200 pixels wide with suffixScale 2 is 100 units wide, the same as its 100-pixel
  // plain file.
  const double w = resolved->pixels.width / resolved->suffixScale;
  const double h = resolved->pixels.height / resolved->suffixScale;
  return make<Image>(std::move(*resolved), w, h);
}

std::shared_ptr<Image> newImageRect(const std::shared_ptr<const ImageSheet>& sheet, int frame, double w,
                                    double h) {
  // Checked before the constructor, which dereferences the sheet and would ignore an unknown frame
  // silently.
  if (!sheet || !sheet->frame(frame)) {
    logLine("image sheet has no frame " + std::to_string(frame));
    return nullptr;
  }
  return make<Image>(*sheet, frame, w, h);
}

}  // namespace platform
