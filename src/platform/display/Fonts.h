#pragma once
#include <string>

#include <SDL_ttf.h>

namespace platform {

inline constexpr const char* kSystemFont = "native.systemFont";
inline constexpr const char* kSystemFontBold = "native.systemFontBold";

// The font file a font name of the system stands for: the copy under the resources' "fonts/" folder
// when there is one, else the installed system font. Unknown names get the system font.
std::string fontFile(const std::string& fontName);

// The font file opened at a point size, kept open for the rest of the run; nullptr, logged once,
// when it cannot be opened.
TTF_Font* openFont(const std::string& file, int pointSize);

// Measured from the font's own glyphs at four times the size, so that layout does not depend on
// hinting at small sizes and equals what a window shows.
struct FontMeasure {
  FontMeasure(const std::string& fontName, double size);
  double textWidth(const std::string& text) const;
  double lineHeight() const;

 private:
  TTF_Font* font_ = nullptr;
  double size_;
  double unitsPerPoint_;
};

}  // namespace platform
