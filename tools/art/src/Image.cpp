/*
 * Finds the inked area of an RGBA image and copies rectangles between images, clipping whatever
 * falls outside either one.
 */
#include "Image.h"

#include <algorithm>
#include <cstring>

namespace morglet::art {

Rect opaqueBounds(const Image& image) {
  // The bounds start inside out, so a blank image leaves right at -1. They are inclusive, hence
  // the + 1 below: columns 3 to 7 are 5 wide.
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.alpha(x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

Image crop(const Image& image, const Rect& area) {
  Image out(area.width, area.height);
  for (int y = 0; y < area.height; ++y) {
    const int sy = area.y + y;
    // Parts of the area beyond the image stay transparent, as a new Image is all zeros.
    if (sy < 0 || sy >= image.height) continue;
    for (int x = 0; x < area.width; ++x) {
      const int sx = area.x + x;
      if (sx < 0 || sx >= image.width) continue;
      std::memcpy(out.pixel(x, y), image.pixel(sx, sy), 4);
    }
  }
  return out;
}

void paste(Image& target, const Image& source, int x, int y) {
  for (int row = 0; row < source.height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= target.height) continue;
    for (int col = 0; col < source.width; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= target.width) continue;
      // Alpha is copied, not blended, so transparent source pixels erase the target.
      std::memcpy(target.pixel(tx, ty), source.pixel(col, row), 4);
    }
  }
}

}  // namespace morglet::art
