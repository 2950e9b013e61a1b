/*
 * Works out the printed lines of a scene and checks that they fit a given width. FontMeter
 * measures words with FreeType, and layoutScene turns one state of the blanks, each open or filled
 * with a choice, into lines with their widths. checkSceneLayout tries each combination of these
 * states and reports the widest line and the lines that are too wide. Lines break only where the
 * script says so; nothing is wrapped here.
 */
#include "text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>

#include "tool_error.h"

namespace morglet::voice {

namespace {

// The app measures its labels on a font opened at four times their size, so glyph hinting at small
// sizes does not round every advance; measuring the same way keeps the two within a unit.
constexpr int kMeasureScale = 4;

FT_Face faceOf(void* p) {
  return static_cast<FT_Face>(p);
}

// Plain runs of a masked text hide their letters; open blanks show underscores; chosen blanks show
// their printed words. Only words of plain runs carry line breaks.
void appendSegment(const Segment& segment, bool masked, bool open, size_t choice,
                   std::vector<PrintedWord>& words) {
  if (!segment.isBlank) {
    // Masked words keep their line breaks, so hiding letters does not move words to other lines.
    for (const auto& w : segment.words) words.push_back({masked ? maskLetters(w.text) : w.text, w.newLine});
  } else if (open) {
    // A blankSize of 4 shows as "____", whatever the choices are.
    words.push_back({std::string(size_t(segment.blankSize), '_'), false});
  } else {
    for (const auto& w : segment.choices[choice].print) words.push_back({w, false});
  }
}

std::string describe(const TextLine& line) {
  std::string text;
  for (const auto& w : line.words) text += (text.empty() ? "" : " ") + w;
  return text;
}

}  // namespace

FontMeter::FontMeter(const std::string& fontPath, int size) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library)) throw ToolError("FreeType failed to start");
  library_ = library;
  // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is one pixel. Size 30 is
  // passed as 30 * 4 * 64 = 7680, which is 120 pixels.
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) ||
      FT_Set_Char_Size(face, 0, FT_F26Dot6{size} * kMeasureScale * 64, 72, 72))
    throw ToolError("cannot open font " + fontPath);
  face_ = face;
}

FontMeter::~FontMeter() {
  if (face_) FT_Done_Face(faceOf(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

double FontMeter::width(const std::string& text) const {
  FT_Face face = faceOf(face_);
  double width = 0;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, ch);
    // Glyph 0 stands for a missing character, so there is no kerning before the first glyph or
    // after a missing one.
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector kern{};
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
      width += kern.x / 64.0;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT)) throw ToolError("cannot measure \"" + text + "\"");
    // Advances are in 64ths of a pixel, like the kerning above.
    width += face->glyph->advance.x / 64.0;
    previous = glyph;
  }
  // Brings the sum back from the enlarged font to the size asked for.
  return width / kMeasureScale;
}

// Only ASCII letters change: "Don't" becomes "***'*".
std::string maskLetters(const std::string& word) {
  std::string out = word;
  for (char& ch : out)
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) ch = '*';
  return out;
}

// openBlanks and chosen need one entry per blank, in scene order. Plain runs take no entry.
std::vector<TextLine> layoutScene(const Scene& scene, const std::vector<bool>& openBlanks,
                                  const std::vector<size_t>& chosen, const FontMeter& meter, double wordGap) {
  bool masked = false;
  // One open blank is enough to mask the plain runs of the whole scene.
  for (bool open : openBlanks) masked = masked || open;
  std::vector<PrintedWord> words;
  size_t blank = 0;
  for (const auto& segment : scene.segments) {
    const bool open = segment.isBlank && openBlanks[blank];
    appendSegment(segment, masked, open, segment.isBlank ? chosen[blank] : 0, words);
    if (segment.isBlank) ++blank;
  }
  std::vector<TextLine> lines(1);
  for (const auto& w : words) {
    TextLine& line = lines.back();
    // The gap is added only between words: widths 50 and 30 with a gap of 8 make 88.
    line.width += (line.words.empty() ? 0 : wordGap) + meter.width(w.text);
    line.words.push_back(w.text);
    if (w.newLine) lines.emplace_back();
  }
  // A break after the last word opens a line that nothing fills, and a scene without words ends up
  // with no lines.
  if (lines.back().words.empty()) lines.pop_back();
  return lines;
}

// Blanks with 3 and 2 choices give (3 + 1) * (2 + 1) = 12 layouts, so the work multiplies with
// each blank.
LayoutReport checkSceneLayout(const Scene& scene, const FontMeter& meter, double wordGap, double maxWidth) {
  std::vector<const Segment*> blanks;
  for (const auto& s : scene.segments)
    if (s.isBlank) blanks.push_back(&s);
  std::vector<bool> open(blanks.size());
  std::vector<size_t> chosen(blanks.size());
  LayoutReport report;
  // Each blank runs through "open" and then each of its choices.
  std::function<void(size_t)> visit = [&](size_t b) {
    // Each blank now has a state, so this combination can be laid out.
    if (b == blanks.size()) {
      for (const auto& line : layoutScene(scene, open, chosen, meter, wordGap)) {
        if (line.width > report.widest.width) report.widest = line;
        if (line.width > maxWidth)
          report.problems.push_back(scene.id + ": line \"" + describe(line) + "\" is " +
                                    std::to_string(line.width) + " wide");
      }
      return;
    }
    // The choice of an open blank is not used, so it does not matter that the loop below leaves
    // chosen[b] one past the last choice.
    open[b] = true;
    visit(b + 1);
    // Must be cleared before the loop, or the choices would be laid out as underscores.
    open[b] = false;
    for (chosen[b] = 0; chosen[b] < blanks[b]->choices.size(); ++chosen[b]) visit(b + 1);
  };
  visit(0);
  return report;
}

}  // namespace morglet::voice
