#pragma once

#include "Image.h"
#include "LetterGlyphs.h"

namespace morglet::art {

// Letter-table values read off a rendered glyph, in content units; eye positions are relative
// to the picture's centre, y growing downwards.
struct LetterMetrics {
  int eye1x = 0, eye1y = 0, eye2x = 0, eye2y = 0;
  int actualHeight = 2;
};

// `glyph` is the letter picture rendered at `scale` pixels per unit. The eyes sit on the top
// edge of the letter's body (for small letters the part below the x-height, dots left out),
// two of them 20 units apart where the top is wide enough, else one.
LetterMetrics measureLetter(const Image& glyph, int scale, const GlyphPlacement& placement);

}  // namespace morglet::art
