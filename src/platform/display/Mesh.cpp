/*
 * Maps a mesh's (u, v) places to pixels of the picture file, through a canvas rectangle that the
 * constructor works out once.
 */
#include "platform/display/Mesh.h"

namespace platform {

Mesh::Mesh(const Image& picture) : file_(picture.file()) {
  const PixelRect src = picture.sourceRect();
  left_ = src.x;
  top_ = src.y;
  width_ = src.width;
  height_ = src.height;
  const auto& frame = picture.sheetFrame();
  if (frame && frame->trim && frame->width > 0 && frame->height > 0) {
    // A frame 50 wide cut from 100 pixels gives rx = 2, so a trim sourceX of 5 moves the left edge
    // back 10 pixels.
    const double rx = src.width / frame->width, ry = src.height / frame->height;
    left_ -= frame->trim->sourceX * rx;
    top_ -= frame->trim->sourceY * ry;
    width_ = frame->trim->sourceWidth * rx;
    height_ = frame->trim->sourceHeight * ry;
  }
}

Point Mesh::pixelAt(Point uv) const {
  return {left_ + uv.x * width_, top_ + uv.y * height_};
}

Bounds Mesh::localBounds() const {
  Bounds box;
  for (const Point& p : vertices) box.add(p);
  return box;
}

void Mesh::describe(std::ostream& out) const {
  PaintedObject::describe(out);
  out << " file=" << file_.path << " vertices=" << vertices.size() << " triangles=" << triangles.size() / 3;
}

}  // namespace platform
