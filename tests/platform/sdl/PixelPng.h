#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform::testing {

// Writes a PNG whose pixels come from fn(x, y) as 0xAARRGGBB, for tests that look at what is drawn.
inline void writePixelPng(const std::string& path, int w, int h,
                          const std::function<std::uint32_t(int, int)>& fn) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) px[y * (s->pitch / 4) + x] = fn(x, y);
  }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

}  // namespace platform::testing
