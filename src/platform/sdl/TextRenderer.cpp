#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include "platform/display/Typeface.h"

namespace platform::sdl {

TextRenderer::~TextRenderer() {
  for (auto& [key, e] : rows_) {
    if (e.row.texture) SDL_DestroyTexture(e.row.texture);
  }
}

TextRenderer::Row TextRenderer::row(const std::string& fontName, int pixelSize, const std::string& text) {
  if (text.empty() || pixelSize <= 0) return {};
  const std::string language = textLanguage();
  const Key key{fontName, language, pixelSize, text};
  if (auto it = rows_.find(key); it != rows_.end()) {
    it->second.used = true;
    return it->second.row;
  }
  Row out;
  const Typeface::Rendering drawn = Typeface(fontName, pixelSize, language).render(text);
  if (SDL_Surface* s = drawn.surface) {
    out = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h, drawn.top};
    SDL_FreeSurface(s);
    if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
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
