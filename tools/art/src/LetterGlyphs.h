#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace morglet::art {

// Where a glyph of the letter font lies in its 101-unit-high letter picture.
struct GlyphPlacement {
  int width = 0;  // picture width in content units
  bool isCapital = false;
  double baselineY = 0;    // from the picture's top
  double xHeightTopY = 0;  // top of the small letters' bodies, from the picture's top
  std::string svg;         // the picture as an SVG document: one white silhouette
};

// Turns the outlines of a letter font into letter pictures: every letter at one height scale,
// all ascenders and descenders inside the picture, narrowed by one common factor (more only
// where a width is prescribed), the ink centred across the picture.
class LetterGlyphs {
 public:
  static constexpr int kPictureHeight = 101;

  static std::optional<LetterGlyphs> open(const std::string& fontFile);

  // `prescribedWidth` 0 lets the glyph choose its own width. A `top` (units from the picture's
  // top) shortens the part above the x-height so that the ink starts there; the x-height part
  // keeps its shape.
  std::optional<GlyphPlacement> place(char letter, int prescribedWidth, std::optional<double> top = {}) const;

 private:
  struct Face;
  explicit LetterGlyphs(std::shared_ptr<Face> face);

  std::shared_ptr<Face> face_;
  double scale_ = 0;
  double baselineY_ = 0;
  double xHeight_ = 0;
};

}  // namespace morglet::art
