#include "platform/display/Typeface.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>

#include "platform/display/Unicode.h"

namespace platform {
namespace {

constexpr int kMeasureScale = 4;

using unicode::Script;

struct Cluster {
  std::size_t offset = 0, length = 0;  // bytes of the text
  std::u32string_view chars;
  Script script = Script::common;
};

// The clusters of a text; `chars` receives its code points, which the clusters point into.
std::vector<Cluster> clustersOf(std::string_view text, std::u32string& chars) {
  const auto cps = unicode::decode(text);
  chars.clear();
  for (const auto& cp : cps) chars.push_back(cp.value);
  std::vector<Cluster> out;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (out.empty() || !unicode::isCombiningMark(cps[i].value)) {
      out.push_back(
          {cps[i].offset, 0, std::u32string_view(chars).substr(i, 0), unicode::scriptOf(cps[i].value)});
    }
    Cluster& c = out.back();
    c.chars = std::u32string_view(c.chars.data(), c.chars.size() + 1);
    c.length = cps[i].offset + cps[i].length - c.offset;
  }
  return out;
}

bool provides(TTF_Font* font, std::u32string_view cluster) {
  if (!font) return false;
  return std::ranges::all_of(cluster, [&](char32_t c) {
    return unicode::isDefaultIgnorable(c) || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
  });
}

int clampPoints(double size) {
  const double s = std::isfinite(size) ? std::clamp(size, 0.0, 4096.0) : 0.0;
  return std::max(1, static_cast<int>(std::lround(s * kMeasureScale)));
}

// The runs side by side on one baseline; where two overlap by a pixel of a glyph's overhang, the
// stronger coverage wins. Every pixel is white, so only coverage needs combining.
void place(SDL_Surface* from, SDL_Surface* onto, int x, int y) {
  SDL_LockSurface(from);
  SDL_LockSurface(onto);
  for (int row = 0; row < from->h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= onto->h) continue;
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                      static_cast<std::ptrdiff_t>(row) * from->pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(onto->pixels) +
                                          static_cast<std::ptrdiff_t>(ty) * onto->pitch);
    for (int col = 0; col < from->w; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= onto->w) continue;
      const Uint32 alpha = std::max(src[col] >> 24, dst[tx] >> 24);
      dst[tx] = (alpha << 24) | 0x00FFFFFF;
    }
  }
  SDL_UnlockSurface(onto);
  SDL_UnlockSurface(from);
}

struct Piece {
  SDL_Surface* surface;
  int x, ascent;
};

// Each run drawn on its own at its pen position; penEnd is where the last one's advance ends.
std::vector<Piece> renderRuns(const std::vector<TextRun>& runs, int& penEnd) {
  std::vector<Piece> pieces;
  for (const TextRun& run : runs) {
    if (!run.font) continue;
    Typeface::prepare(run);
    int w = 0, h = 0;
    TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255}))
      pieces.push_back({s, penEnd, TTF_FontAscent(run.font)});
    penEnd += w;
  }
  return pieces;
}

}  // namespace

Typeface::Typeface(const std::string& fontName, int pointSize, const std::string& language, Hinting hinting)
    : faces_(sharedFontFaces(fontName, language)),
      pointSize_(pointSize),
      hinting_(hinting),
      opened_(faces_->size()) {}

TTF_Font* Typeface::face(std::size_t i) const {
  if (!opened_[i]) opened_[i] = openFont((*faces_)[i], pointSize_, hinting_);
  return *opened_[i];
}

TTF_Font* Typeface::primary() const {
  for (std::size_t i = 0; i < faces_->size(); ++i) {
    if (TTF_Font* f = face(i)) return f;
  }
  return nullptr;
}

// A common character stays in the face before it when that face has it; anything else takes the
// first face that has it whole, and a cluster no face has whole, the first face with its base.
std::size_t Typeface::faceFor(std::u32string_view cluster, std::optional<std::size_t> previous) const {
  if (previous && unicode::scriptOf(cluster.front()) == Script::common && provides(face(*previous), cluster))
    return *previous;
  for (std::size_t i = 0; i < faces_->size(); ++i) {
    if (provides(face(i), cluster)) return i;
  }
  for (std::size_t i = 0; i < faces_->size(); ++i) {
    if (provides(face(i), cluster.substr(0, 1))) return i;
  }
  return previous.value_or(0);
}

// Most texts are ASCII that the first face has whole: one run, found without decoding the text,
// as the general way would find it.
std::optional<TextRun> Typeface::asciiRun(std::string_view text) const {
  TTF_Font* font = primary();
  bool letters = false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || !font || !TTF_GlyphIsProvided32(font, byte)) return std::nullopt;
    letters = letters || std::isalpha(byte);
  }
  return TextRun{std::string(text), font, letters ? "Latn" : "Zyyy"};
}

std::vector<TextRun> Typeface::runs(std::string_view text) const {
  if (text.empty()) return {};
  if (auto plain = asciiRun(text)) return {std::move(*plain)};
  std::vector<TextRun> out;
  std::optional<std::size_t> runFace;
  Script runScript = Script::common;
  std::u32string chars;
  for (const Cluster& cluster : clustersOf(text, chars)) {
    const std::size_t f = faceFor(cluster.chars, runFace);
    const bool otherScript =
        cluster.script != Script::common && runScript != Script::common && cluster.script != runScript;
    if (!runFace || f != *runFace || otherScript) {
      out.push_back({"", face(f), "Zyyy"});
      runFace = f;
      runScript = Script::common;
    }
    if (runScript == Script::common && cluster.script != Script::common) {
      runScript = cluster.script;
      out.back().script = unicode::scriptTag(runScript);
    }
    out.back().text.append(text.substr(cluster.offset, cluster.length));
  }
  return out;
}

void Typeface::prepare(const TextRun& run) {
  TTF_SetFontDirection(run.font, TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(run.font, run.script);
}

int Typeface::width(std::string_view text) const {
  int total = 0;
  for (const TextRun& run : runs(text)) {
    int w = 0, h = 0;
    if (!run.font) continue;
    prepare(run);
    if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

Typeface::Rendering Typeface::render(std::string_view text) const {
  TTF_Font* first = primary();
  if (!first || text.empty()) return {};
  int penEnd = 0;
  const std::vector<Piece> pieces = renderRuns(runs(text), penEnd);
  const int firstAscent = TTF_FontAscent(first);
  if (pieces.size() == 1 && pieces.front().ascent == firstAscent) return {pieces.front().surface, 0};
  int width = penEnd, ascent = firstAscent, depth = 0;
  for (const Piece& p : pieces) {
    width = std::max(width, p.x + p.surface->w);
    ascent = std::max(ascent, p.ascent);
    depth = std::max(depth, p.surface->h - p.ascent);
  }
  SDL_Surface* row =
      width > 0 && ascent + depth > 0
          ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + depth, 32, SDL_PIXELFORMAT_ARGB8888)
          : nullptr;
  if (row) SDL_FillRect(row, nullptr, 0x00FFFFFF);
  for (const Piece& p : pieces) {
    if (row) place(p.surface, row, p.x, ascent - p.ascent);
    SDL_FreeSurface(p.surface);
  }
  return {row, firstAscent - ascent};
}

FontMeasure::FontMeasure(const std::string& fontName, double size)
    : size_(std::isfinite(size) ? std::clamp(size, 0.0, 4096.0) : 0.0),
      points_(clampPoints(size)),
      typeface_(fontName, points_, textLanguage(), Hinting::none),
      unitsPerPoint_(size_ / points_) {}

// Without its font a text measures nothing wide and one size high: the log line says why.
double FontMeasure::textWidth(const std::string& text) const {
  if (text.empty()) return 0;
  return typeface_.width(text) * unitsPerPoint_;
}

double FontMeasure::lineHeight() const {
  TTF_Font* font = typeface_.primary();
  return font ? TTF_FontLineSkip(font) * unitsPerPoint_ : size_;
}

}  // namespace platform
