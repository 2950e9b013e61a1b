#include "platform/display/Typeface.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/DeviceRuntime.h"

using namespace platform;

namespace {

constexpr int kPixels = 64;

// Which pixels a rendering covers, at half coverage.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> on;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[y * width + x]; }
};

Ink inkOf(SDL_Surface* s) {
  Ink ink{s->w, s->h, std::vector<bool>(static_cast<std::size_t>(s->w * s->h))};
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) ink.on[y * s->w + x] = (row[x] >> 24) >= 128;
  }
  return ink;
}

// Shared pixels over covered pixels: 1 for the same drawing, near 0 for unrelated ones.
double overlap(const Ink& a, const Ink& b) {
  int both = 0, either = 0;
  for (int y = 0; y < std::max(a.height, b.height); ++y) {
    for (int x = 0; x < std::max(a.width, b.width); ++x) {
      both += a.at(x, y) && b.at(x, y);
      either += a.at(x, y) || b.at(x, y);
    }
  }
  return either ? double(both) / either : 0;
}

// The text as HarfBuzz shapes it for a script, each glyph it gives drawn by FreeType on the
// baseline of a row `ascent` pixels down, the way SDL_ttf lays its rows out.
struct Shaped {
  Ink ink;
  int advance = 0;
  unsigned glyphs = 0;
};

Shaped shapeWithHarfBuzz(const std::string& file, const std::string& text, const char* script, int ascent,
                         int width, int height) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  FT_New_Face(library, file.c_str(), 0, &face);
  FT_Set_Char_Size(face, 0, FT_F26Dot6{kPixels} * 64, 0, 0);
  hb_font_t* font = hb_ft_font_create_referenced(face);
  hb_ft_font_set_load_flags(font, FT_LOAD_DEFAULT);  // hinted advances, as SDL_ttf asks for
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, hb_script_from_string(script, -1));
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  Shaped out{{width, height, std::vector<bool>(static_cast<std::size_t>(width * height))}, 0, count};
  int pen = 0;  // 26.6
  for (unsigned i = 0; i < count; ++i) {
    FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_DEFAULT);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int left = (pen + pos[i].x_offset) / 64 + face->glyph->bitmap_left;
    const int top = ascent - pos[i].y_offset / 64 - face->glyph->bitmap_top;
    for (unsigned y = 0; y < bm.rows; ++y) {
      for (unsigned x = 0; x < bm.width; ++x) {
        const int px = left + int(x), py = top + int(y);
        if (px >= 0 && py >= 0 && px < width && py < height && bm.buffer[y * bm.pitch + x] >= 128)
          out.ink.on[py * width + px] = true;
      }
    }
    pen += pos[i].x_advance;
  }
  out.advance = (pen + 32) / 64;
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  FT_Done_FreeType(library);
  return out;
}

// क्षि: the conjunct kssa, then the vowel sign i, which is written after it but drawn before it.
// Drawn glyph by glyph it is ka, virama, ssa and a stray sign; shaped it is two glyphs.
TEST(TypefaceShaping, DevanagariConjunctDrawsAsHarfBuzzShapesIt) {
  DeviceRuntime rt;
  const std::string text = "\u0915\u094D\u0937\u093F";
  const Typeface hindi(kSystemFont, kPixels, "hi");
  const auto runs = hindi.runs(text);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_STREQ(runs[0].script, "Deva");
  const std::string file = fontFaces(kSystemFont, "hi").front().file;
  const int ascent = TTF_FontAscent(runs[0].font);

  const Typeface::Rendering drawn = hindi.render(text);
  ASSERT_NE(drawn.surface, nullptr);
  const Ink ours = inkOf(drawn.surface);
  const Shaped shaped = shapeWithHarfBuzz(file, text, "Deva", ascent, ours.width, ours.height);
  const Shaped unshaped = shapeWithHarfBuzz(file, text, "Zyyy", ascent, ours.width, ours.height);
  SDL_FreeSurface(drawn.surface);

  EXPECT_EQ(shaped.glyphs, 2u);
  EXPECT_GT(unshaped.glyphs, shaped.glyphs);
  EXPECT_NEAR(hindi.width(text), shaped.advance, 1);
  EXPECT_GT(overlap(ours, shaped.ink), 0.9) << overlap(ours, unshaped.ink);
  EXPECT_LT(overlap(ours, unshaped.ink), 0.7);
}

// A Latin name inside a Thai sentence has no glyphs in the Thai face: it is a run of its own in a
// Latin face, its blanks with it, and the Thai around it goes on in the Thai face.
TEST(TypefaceRuns, EachRunGoesToTheFaceThatHasItsLetters) {
  DeviceRuntime rt;
  const Typeface thai(kSystemFont, 20, "th");
  const auto runs = thai.runs("ชอบ Morglet Dazer ไหม");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "ชอบ ");
  EXPECT_EQ(runs[1].text, "Morglet Dazer ");
  EXPECT_EQ(runs[2].text, "ไหม");
  EXPECT_STREQ(runs[0].script, "Thai");
  EXPECT_STREQ(runs[1].script, "Latn");
  EXPECT_STREQ(TTF_FontFaceFamilyName(runs[0].font), "Noto Sans Thai");
  EXPECT_STREQ(TTF_FontFaceFamilyName(runs[1].font), "Noto Sans");
  EXPECT_EQ(runs[2].font, runs[0].font);
  // A mark always stays with its letter, also after a Latin run.
  const auto marked = thai.runs("Dazer\u0E01\u0E34");
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[1].text, "\u0E01\u0E34");
}

TEST(TypefaceRuns, ARowMixingFacesKeepsTheBaselineOfTheFirstFace) {
  DeviceRuntime rt;
  const Typeface hindi(kSystemFont, 30, "hi");
  const auto plain = hindi.render("नमस्ते");
  const auto mixed = hindi.render("नमस्ते Morglet");
  ASSERT_NE(plain.surface, nullptr);
  ASSERT_NE(mixed.surface, nullptr);
  EXPECT_EQ(plain.top, 0);
  EXPECT_LE(mixed.top, 0);
  EXPECT_GT(mixed.surface->w, plain.surface->w);
  EXPECT_NEAR(mixed.surface->w, hindi.width("नमस्ते Morglet"), 3);
  SDL_FreeSurface(plain.surface);
  SDL_FreeSurface(mixed.surface);
}

}  // namespace
