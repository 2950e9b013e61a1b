#pragma once

#include <cstdint>
#include <vector>

namespace morglet::art {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Straight (not premultiplied) RGBA, 8 bits per channel, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

  std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  std::uint8_t alpha(int x, int y) const { return pixel(x, y)[3]; }
};

// Smallest rectangle holding every pixel with any opacity; empty (0 x 0) for a blank image.
Rect opaqueBounds(const Image& image);

Image crop(const Image& image, const Rect& area);

// Copies `source` into `target` with its top-left corner at (x, y), replacing what was there.
void paste(Image& target, const Image& source, int x, int y);

}  // namespace morglet::art
