#include "platform/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/display/ImageInfo.h"

namespace platform::sdl {
namespace {

// White shows and black hides: turn the mask's brightness into the alpha of a white picture.
void brightnessToAlpha(SDL_Surface* surface) {
  SDL_LockSurface(surface);
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  const int stride = surface->pitch / 4;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r, g, b, a;
      Uint32& p = pixels[y * stride + x];
      SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
      const Uint8 light = static_cast<Uint8>((r * 77 + g * 150 + b * 29) / 256 * a / 255);
      p = SDL_MapRGBA(surface->format, 255, 255, 255, light);
    }
  }
  SDL_UnlockSurface(surface);
}

// A renderer without a texture limit (the software one) reports 0.
int mostTextureSide(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return kMostPictureSide;
  const int most = std::min(info.max_texture_width > 0 ? info.max_texture_width : kMostPictureSide,
                            info.max_texture_height > 0 ? info.max_texture_height : kMostPictureSide);
  return std::min(most, kMostPictureSide);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer)
    : renderer_(renderer), mostSide_(mostTextureSide(renderer)) {}

TextureCache::~TextureCache() {
  clear();
}

void TextureCache::clear() {
  for (auto* cache : {&pictures_, &masks_}) {
    for (auto& [path, tex] : *cache) {
      if (tex) SDL_DestroyTexture(tex);
    }
    cache->clear();
  }
}

int TextureCache::keepOnly(const std::set<std::string>& used) {
  int freed = 0;
  for (auto* cache : {&pictures_, &masks_}) {
    freed += static_cast<int>(std::erase_if(*cache, [&used](const auto& entry) {
      if (!entry.second || used.contains(entry.first)) return false;
      SDL_DestroyTexture(entry.second);
      return true;
    }));
  }
  return freed;
}

SDL_Texture* TextureCache::picture(const std::string& path) {
  return cached(pictures_, path, false);
}

SDL_Texture* TextureCache::mask(const std::string& path) {
  return cached(masks_, path, true);
}

SDL_Texture* TextureCache::cached(std::map<std::string, SDL_Texture*>& held, const std::string& path,
                                  bool asMask) {
  if (const auto it = held.find(path); it != held.end()) return it->second;
  // A load may first free entries of either map, so the new entry is made after it.
  SDL_Texture* loaded = load(path, asMask);
  return held[path] = loaded;
}

SDL_Texture* TextureCache::load(const std::string& path, bool asMask) {
  if (beforeLoad_) beforeLoad_();
  const auto size = readImageSize(path);
  if (!size) {
    logLine("renderer: cannot read picture " + path + ": not a PNG or JPEG file");
    return nullptr;
  }
  if (!mayDecode(path, *size, mostSide_)) return nullptr;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    logLine("renderer: cannot read picture " + path + ": " + IMG_GetError());
    return nullptr;
  }
  // A picture decoded with 8 bits a channel and alpha goes to the renderer as it is: a converted
  // copy would hold a large sheet twice while it is made.
  const Uint32 format = loaded->format->format;
  const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
  SDL_Surface* rgba = direct ? loaded : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!direct) SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  if (asMask) brightnessToAlpha(rgba);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, rgba);
  SDL_FreeSurface(rgba);
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  return tex;
}

}  // namespace platform::sdl
