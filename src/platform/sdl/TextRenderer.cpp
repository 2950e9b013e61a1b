#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/display/Fonts.h"

namespace platform::sdl {

TextRenderer::~TextRenderer() {
  for (auto& [key, e] : rows_) {
    if (e.row.texture) SDL_DestroyTexture(e.row.texture);
  }
}

TextRenderer::Row TextRenderer::row(const std::string& fontFile, int pixelSize, const std::string& text) {
  if (text.empty() || pixelSize <= 0) return {};
  const Key key{fontFile, pixelSize, text};
  if (auto it = rows_.find(key); it != rows_.end()) {
    it->second.used = true;
    return it->second.row;
  }
  Row out;
  if (TTF_Font* font = openFont(fontFile, pixelSize)) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      out = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
      SDL_FreeSurface(s);
      if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    }
  }
  rows_[key] = {out, true};
  return out;
}

void TextRenderer::endFrame() {
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (!it->second.used) {
      if (it->second.row.texture) SDL_DestroyTexture(it->second.row.texture);
      it = rows_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace platform::sdl
