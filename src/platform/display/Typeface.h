#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Fonts.h"

struct SDL_Surface;

namespace platform {

// A piece of a text that one face draws, shaped for one script.
struct TextRun {
  std::string text;
  TTF_Font* font = nullptr;
  const char* script = "Zyyy";  // ISO 15924
};

// A font name at one point size in one language. Each cluster of a text (a character with its
// combining marks) goes to the first face that has all its glyphs; blanks, digits and punctuation
// stay with the face before them, so that a Latin name inside a Thai sentence is one run. Runs are
// shaped by HarfBuzz with their script set, which Devanagari and Thai need to form conjuncts and
// place their marks.
class Typeface {
 public:
  Typeface(const std::string& fontName, int pointSize, const std::string& language = textLanguage(),
           Hinting hinting = Hinting::forDrawing);

  std::vector<TextRun> runs(std::string_view text) const;
  // The first face that opens: the one whose line metrics the text is laid out with.
  TTF_Font* primary() const;
  // Pixels, the runs' advances added up.
  int width(std::string_view text) const;

  struct Rendering {
    SDL_Surface* surface = nullptr;  // white on transparent, ARGB8888; the caller frees it
    int top = 0;  // pixels from the row's top, as the primary face has it, to the surface's top
  };
  Rendering render(std::string_view text) const;

  // Sets a run's script and direction on its face before it is measured or drawn.
  static void prepare(const TextRun& run);

 private:
  TTF_Font* face(std::size_t i) const;
  std::optional<TextRun> asciiRun(std::string_view text) const;
  std::size_t faceFor(std::u32string_view cluster, std::optional<std::size_t> previous) const;

  std::shared_ptr<const std::vector<FontFace>> faces_;
  int pointSize_;
  Hinting hinting_;
  mutable std::vector<std::optional<TTF_Font*>> opened_;
};

// Measured from the font's own unhinted glyphs at four times the size, so that layout does not
// depend on hinting at small sizes and equals what a window shows.
struct FontMeasure {
  FontMeasure(const std::string& fontName, double size);
  double textWidth(const std::string& text) const;
  double lineHeight() const;

 private:
  double size_;
  int points_;
  Typeface typeface_;
  double unitsPerPoint_;
};

}  // namespace platform
