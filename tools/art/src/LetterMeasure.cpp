#include "LetterMeasure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morglet::art {
namespace {

constexpr int kSolid = 128;            // alpha from which a pixel counts as ink
constexpr double kBandDepth = 6.0;     // units below the top edge searched for the eyes' span
constexpr double kEyeGap = 10.0;       // each eye's distance from the middle when there are two
constexpr double kTwoEyeSpan = 24.0;   // narrowest top on which two eyes fit
constexpr double kAscenderRise = 4.0;  // how far above the x-height a body must reach to be tall
constexpr double kDescenderDrop = 5.0;
// Small letters wear their eyes high on the head, half above the body, as the given rows do;
// capitals fill the picture almost to its top, so their eyes sit just inside the top edge.
constexpr double kSmallEyeRise = 3.0;
constexpr double kCapitalEyeDrop = 2.0;
// A top that reaches out more than this past the ink just under it is a bar or an arm (the
// crossbar of t, the arm of r, the bars of T, E, F, Z, the serif of I): the stroke that tells the
// letter apart, which eyes must leave in view.
constexpr double kBarDepth = 12.0;     // units below the top edge where the ink under a bar lies
constexpr double kBarOverhang = 12.0;  // how much wider than that ink a bar is
constexpr double kEyeRadius = 8.5;     // of the eye's white
constexpr double kBarCover = 2.0;      // how far eyes may reach into a bar

// The largest 4-connected piece of ink: the letter without a separate dot.
std::vector<bool> mainBody(const Image& glyph) {
  const int w = glyph.width, h = glyph.height;
  std::vector<int> label(static_cast<std::size_t>(w) * h, 0);
  std::vector<int> sizes{0};
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (label[start] || glyph.alpha(start % w, start / w) < kSolid) continue;
    const int id = static_cast<int>(sizes.size());
    sizes.push_back(0);
    stack.push_back(start);
    label[start] = id;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      ++sizes[id];
      const int x = p % w, y = p / w;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        const int q = n[1] * w + n[0];
        if (label[q] || glyph.alpha(n[0], n[1]) < kSolid) continue;
        label[q] = id;
        stack.push_back(q);
      }
    }
  }
  const int biggest = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  std::vector<bool> body(label.size());
  for (std::size_t i = 0; i < label.size(); ++i) body[i] = biggest != 0 && label[i] == biggest;
  return body;
}

int firstRow(const std::vector<bool>& body, int w, int fromRow) {
  for (std::size_t i = static_cast<std::size_t>(fromRow) * w; i < body.size(); ++i) {
    if (body[i]) return static_cast<int>(i / w);
  }
  return fromRow;
}

int lastRow(const std::vector<bool>& body, int w) {
  for (std::size_t i = body.size(); i-- > 0;) {
    if (body[i]) return static_cast<int>(i / w);
  }
  return 0;
}

// Leftmost and rightmost ink pixel in rows [from, to); right < left when the rows hold none.
struct Span {
  int left, right;
  int width() const { return right + 1 - left; }
};

Span inkSpan(const std::vector<bool>& body, int w, int from, int to) {
  Span span{w, -1};
  for (int y = std::max(0, from); y < to && static_cast<std::size_t>(y) * w < body.size(); ++y) {
    for (int x = 0; x < w; ++x) {
      if (!body[static_cast<std::size_t>(y) * w + x]) continue;
      span.left = std::min(span.left, x);
      span.right = std::max(span.right, x);
    }
  }
  return span;
}

bool isBar(const std::vector<bool>& body, int w, int top, double s) {
  const Span head = inkSpan(body, w, top, top + static_cast<int>(kBandDepth * s));
  const int under = top + static_cast<int>(kBarDepth * s);
  const Span below = inkSpan(body, w, under, under + static_cast<int>(2 * s));
  return below.width() > 0 && (head.width() - below.width()) / s > kBarOverhang;
}

}  // namespace

LetterMetrics measureLetter(const Image& glyph, int scale, const GlyphPlacement& placement) {
  const int w = glyph.width;
  const auto body = mainBody(glyph);
  const double s = scale;
  const int inkTop = firstRow(body, w, 0);
  const bool tall = inkTop / s < placement.xHeightTopY - kAscenderRise;
  // The eyes of a tall small letter sit on its bowl or shoulder; a capital's on its top.
  // When that part starts with a crossbar (t), the eyes go on the ascender above it instead.
  const int searchFrom =
      placement.isCapital || !tall ? inkTop : static_cast<int>((placement.xHeightTopY - 1) * s);
  int top = firstRow(body, w, std::max(0, searchFrom));
  if (top != inkTop && isBar(body, w, top, s)) top = inkTop;
  // Eyes on any other bar or arm sit above it, just touching it.
  const bool bar = isBar(body, w, top, s);
  const Span band = inkSpan(body, w, top, std::min(glyph.height, top + static_cast<int>(kBandDepth * s)));
  const double middle = (band.left + band.right + 1) / (2 * s) - w / (2 * s);
  const double span = band.width() / s;
  const double gap = span < kTwoEyeSpan ? 0 : std::min(kEyeGap, (span - 14) / 2);
  const double eyeShift =
      bar ? kBarCover - kEyeRadius : (placement.isCapital ? kCapitalEyeDrop : -kSmallEyeRise);
  const double eyeY = top / s + eyeShift - LetterGlyphs::kPictureHeight / 2.0;
  LetterMetrics m;
  m.eye1x = static_cast<int>(std::lround(middle - gap));
  m.eye2x = static_cast<int>(std::lround(middle + gap));
  m.eye1y = m.eye2y = static_cast<int>(std::lround(eyeY));
  const bool deep = (lastRow(body, w) + 1) / s > placement.baselineY + kDescenderDrop;
  m.actualHeight = deep ? 6 : (tall ? 3 : 2);
  return m;
}

}  // namespace morglet::art
