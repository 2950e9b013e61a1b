/*
 * Packs rectangles by keeping a list of free areas and cutting each placed piece out of it.
 * packRectangles runs packInOrder with one sorting order and one fit rule after another; each run
 * starts with a fresh FreeSpace, asks it for the best place of every piece in turn and marks that
 * place as used. A run ends at the first piece that finds no place.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <numeric>

namespace morglet::art {
namespace {

bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons: rectangles that only share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

enum class Fit { ShortSide, LongSide, Area, BottomLeft };

// Lower scores win and the second number breaks ties. A 4 x 5 piece in a 10 x 6 free area leaves 6
// and 1, so ShortSide gives {1, 6}, LongSide {6, 1} and Area {60 - 20, 1} = {40, 1}. BottomLeft
// ignores the leftovers and takes the smallest lower edge, then the smallest x.
std::pair<long, long> scoreOf(const Rect& f, int w, int h, Fit fit) {
  const long dw = f.width - w, dh = f.height - h;
  switch (fit) {
    case Fit::ShortSide:
      return {std::min(dw, dh), std::max(dw, dh)};
    case Fit::LongSide:
      return {std::max(dw, dh), std::min(dw, dh)};
    case Fit::Area:
      return {static_cast<long>(f.width) * f.height - static_cast<long>(w) * h, std::min(dw, dh)};
    case Fit::BottomLeft:
      return {f.y + h, f.x};
  }
  return {0, 0};
}

// The free areas may overlap one another; each is as large as it can be, so a piece fits into the
// sheet exactly when it fits into one of them.
class FreeSpace {
 public:
  FreeSpace(int width, int height) : free_{{0, 0, width, height}} {}

  std::optional<Rect> bestPlace(int w, int h, Fit fit) const {
    std::optional<Rect> best;
    std::pair<long, long> bestScore{LONG_MAX, LONG_MAX};
    for (const Rect& f : free_) {
      if (f.width < w || f.height < h) continue;
      const auto score = scoreOf(f, w, h, fit);
      if (score < bestScore) {
        best = Rect{f.x, f.y, w, h};
        bestScore = score;
      }
    }
    return best;
  }

  // Every free area touched by the used one is replaced by up to four strips at full length.
  // Taking 4 x 3 from the corner of a 10 x 10 area leaves 6 x 10 on the right and 10 x 7 below,
  // which share a 6 x 7 part.
  void occupy(const Rect& used) {
    std::vector<Rect> next;
    for (const Rect& f : free_) {
      if (!overlaps(f, used)) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.height});
      if (used.x + used.width < f.x + f.width)
        next.push_back({used.x + used.width, f.y, f.x + f.width - used.x - used.width, f.height});
      if (used.y > f.y) next.push_back({f.x, f.y, f.width, used.y - f.y});
      if (used.y + used.height < f.y + f.height)
        next.push_back({f.x, used.y + used.height, f.width, f.y + f.height - used.y - used.height});
    }
    free_.clear();
    for (std::size_t i = 0; i < next.size(); ++i) {
      bool redundant = false;
      // Strips lying inside another one add nothing and would make the list grow with each piece.
      for (std::size_t j = 0; j < next.size() && !redundant; ++j) {
        if (i == j || !contains(next[j], next[i])) continue;
        // Of two equal rectangles keep the first only.
        redundant = !contains(next[i], next[j]) || j < i;
      }
      if (!redundant) free_.push_back(next[i]);
    }
  }

 private:
  std::vector<Rect> free_;
};

using Order = std::function<bool(const Rect&, const Rect&)>;

std::optional<std::vector<Rect>> packInOrder(const std::vector<Rect>& sizes, int width, int height, int gap,
                                             const Order& before, Fit fit) {
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // A stable sort leaves pieces that compare equal in input order, which keeps the result
  // repeatable.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return before(sizes[a], sizes[b]); });
  // The gap is kept on the left and top of every piece, and along the right and bottom edges.
  FreeSpace space(width - gap, height - gap);
  std::vector<Rect> placed(sizes.size());
  for (std::size_t i : order) {
    // With gap 1 a sheet 100 wide offers 99. A piece 10 wide reserves 11 from x = 0 and is drawn
    // at 1 to 10; its right neighbour reserves from 11 and is drawn from 12. The last drawn pixel
    // can be 98, which leaves column 99 free.
    auto place = space.bestPlace(sizes[i].width + gap, sizes[i].height + gap, fit);
    if (!place) return std::nullopt;
    space.occupy(*place);
    // Stored under the input index, not the sorted one, so callers can match places to their own
    // list.
    placed[i] = {place->x + gap, place->y + gap, sizes[i].width, sizes[i].height};
  }
  return placed;
}

}  // namespace

std::optional<std::vector<Rect>> packRectangles(const std::vector<Rect>& sizes, int width, int height,
                                                int gap) {
  // Orders and fits are tried in a fixed sequence; the first that holds every piece wins.
  const std::vector<Order> orders = {
      [](const Rect& a, const Rect& b) { return std::max(a.width, a.height) > std::max(b.width, b.height); },
      [](const Rect& a, const Rect& b) { return a.width * a.height > b.width * b.height; },
      [](const Rect& a, const Rect& b) { return a.height > b.height; },
      [](const Rect& a, const Rect& b) { return a.width > b.width; },
  };
  for (const Order& order : orders) {
    for (Fit fit : {Fit::ShortSide, Fit::LongSide, Fit::Area, Fit::BottomLeft}) {
      if (auto placed = packInOrder(sizes, width, height, gap, order, fit)) return placed;
    }
  }
  return std::nullopt;
}

}  // namespace morglet::art
