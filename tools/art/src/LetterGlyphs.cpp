/*
 * Converts font outlines into SVG letter pictures through FreeType. Opening a font measures a set
 * of tall and deep letters once, which fixes the scale, baseline and x-height shared by all later
 * placements. Placing a letter loads its outline, chooses the horizontal scale and any shortening
 * of the top, and lets FreeType feed the outline to a writer that builds the path text.
 */
#include "LetterGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace morglet::art {
namespace {

constexpr double kMarginY = 2.0;    // free units above the tallest and below the deepest letter
constexpr double kNarrowing = 0.8;  // common horizontal factor: a sturdier, rounder letter
constexpr double kMarginX = 1.0;    // free units either side of the ink

// Collects path text as FreeType walks an outline. Font heights grow upwards and SVG's y grows
// downwards, so each height is subtracted from the baseline oy.
struct PathWriter {
  std::string d;
  double sx, sy, ox, oy;
  // Heights above `squashFrom` (units above the baseline) are multiplied by `squash`.
  double squashFrom = 0, squash = 1;
  char buffer[64];

  void point(const FT_Vector* v) {
    double up = v->y * sy;
    // With squashFrom 40 and squash 0.5, a height of 60 becomes 50, while heights up to 40 are
    // unchanged.
    if (up > squashFrom) up = squashFrom + (up - squashFrom) * squash;
    std::snprintf(buffer, sizeof buffer, " %.3f %.3f", ox + v->x * sx, oy - up);
    d += buffer;
  }
  static PathWriter& of(void* user) { return *static_cast<PathWriter*>(user); }
  static int moveTo(const FT_Vector* to, void* user) {
    auto& w = of(user);
    // FreeType reports only where a contour starts, so each new one closes the one before; place()
    // closes the last.
    if (!w.d.empty()) w.d += " Z";
    w.d += " M";
    w.point(to);
    // Zero tells FreeType to go on; any other value would end the walk.
    return 0;
  }
  static int lineTo(const FT_Vector* to, void* user) {
    of(user).d += " L";
    of(user).point(to);
    return 0;
  }
  static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    of(user).d += " Q";
    of(user).point(control);
    of(user).point(to);
    return 0;
  }
  static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    of(user).d += " C";
    of(user).point(c1);
    of(user).point(c2);
    of(user).point(to);
    return 0;
  }
};

}  // namespace

struct LetterGlyphs::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face belongs to the library and must be released first. The null checks allow for an open
  // that failed halfway.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // Gives the box in unscaled font units. The outline stays in the face's single glyph slot until
  // the next load, and place() relies on that.
  std::optional<FT_BBox> load(char letter) const {
    if (FT_Load_Char(face, static_cast<unsigned char>(letter), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) {
      return std::nullopt;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    return box;
  }
};

LetterGlyphs::LetterGlyphs(std::shared_ptr<Face> face) : face_(std::move(face)) {
  // The tallest ascender and the deepest descender of the small letters fix the height scale.
  long top = 0, bottom = 0;
  for (char c : std::string("bdfhklgjpqy")) {
    if (auto box = face_->load(c)) {
      top = std::max(top, box->yMax);
      bottom = std::min(bottom, box->yMin);
    }
  }
  // With a top of 1500 and a bottom of -500 font units, the scale is 97 / 2000 = 0.0485 and the
  // baseline lies at 2 + 72.75 = 74.75.
  scale_ = (kPictureHeight - 2 * kMarginY) / static_cast<double>(top - bottom);
  baselineY_ = kMarginY + top * scale_;
  if (auto x = face_->load('x')) xHeight_ = x->yMax * scale_;
}

std::optional<LetterGlyphs> LetterGlyphs::open(const std::string& fontFile) {
  auto face = std::make_shared<Face>();
  if (FT_Init_FreeType(&face->library) || FT_New_Face(face->library, fontFile.c_str(), 0, &face->face)) {
    std::cerr << "art: cannot open the letter font " << fontFile << "\n";
    return std::nullopt;
  }
  return LetterGlyphs(std::move(face));
}

std::optional<GlyphPlacement> LetterGlyphs::place(char letter, int prescribedWidth,
                                                  std::optional<double> top) const {
  auto box = face_->load(letter);
  if (!box) {
    std::cerr << "art: the letter font has no glyph for " << letter << "\n";
    return std::nullopt;
  }
  const double ink = static_cast<double>(box->xMax - box->xMin);
  double sx = scale_ * kNarrowing;
  GlyphPlacement placed;
  placed.width = prescribedWidth;
  if (prescribedWidth == 0) {
    placed.width = static_cast<int>(std::ceil(ink * sx + 2 * kMarginX));
  } else {
    // A prescribed width can only narrow the letter. If the ink would be 50 wide, a width of 40
    // squeezes it to 38, while 60 leaves it at 50 with 5 free on either side.
    sx = std::min(sx, (prescribedWidth - 2 * kMarginX) / ink);
  }
  placed.isCapital = std::isupper(static_cast<unsigned char>(letter)) != 0;
  placed.baselineY = baselineY_;
  placed.xHeightTopY = baselineY_ - xHeight_;
  // The x offset centres the ink and takes away the glyph's own left bearing, xMin.
  PathWriter writer{"", sx, scale_, (placed.width - ink * sx) / 2 - box->xMin * sx, baselineY_};
  const double rise = box->yMax * scale_ - xHeight_;
  if (top && rise > 0) {
    writer.squashFrom = xHeight_;
    // With the baseline at 75, x-height 40, rise 30 and top 15, the factor is 20 / 30, so the ink
    // ends 60 above the baseline, at 15. A top below the x-height flattens the rise to nothing.
    writer.squash = std::max(0.0, baselineY_ - *top - xHeight_) / rise;
  }
  FT_Outline_Funcs funcs{
      &PathWriter::moveTo, &PathWriter::lineTo, &PathWriter::conicTo, &PathWriter::cubicTo, 0, 0};
  // This walks the outline loaded at the start of the method, so no other letter may be loaded in
  // between.
  FT_Outline_Decompose(&face_->face->glyph->outline, &funcs, &writer);
  if (!writer.d.empty()) writer.d += " Z";
  const std::string w = std::to_string(placed.width), h = std::to_string(kPictureHeight);
  placed.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
               "\" viewBox=\"0 0 " + w + " " + h + "\"><path fill=\"#ffffff\" fill-rule=\"nonzero\" d=\"" +
               writer.d + "\"/></svg>\n";
  return placed;
}

}  // namespace morglet::art
