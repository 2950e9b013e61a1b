#pragma once
#include <vector>

#include "platform/display/Image.h"

namespace platform {

// A picture drawn as textured triangles: each vertex is a point in the object's coordinates with a
// place (u, v from 0 to 1, v growing downwards) on the picture it is cut from.
class Mesh : public PaintedObject {
 public:
  // Textured from the same pixels that `picture` shows; a trimmed sheet frame is mapped over its
  // untrimmed canvas, as the uvs are.
  explicit Mesh(const Image& picture);

  std::string_view typeName() const override { return "Mesh"; }
  // The box around the vertices.
  Bounds localBounds() const override;
  void describe(std::ostream& out) const override;

  const ImageFile& file() const { return file_; }
  // The point of the picture file, in its pixels, at a (u, v) of the picture.
  Point pixelAt(Point uv) const;

  std::vector<Point> vertices;
  std::vector<Point> uvs;
  std::vector<int> triangles;  // three vertex indices each

 private:
  ImageFile file_;
  // The picture's canvas in the file's pixels: where (0, 0) and (1, 1) fall.
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace platform
