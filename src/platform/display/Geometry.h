#pragma once
#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
  double x = 0;
  double y = 0;
};

// An axis-aligned box; empty until something is added to it.
struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty = true;

  static Bounds of(double x0, double y0, double x1, double y1) { return {x0, y0, x1, y1, false}; }
  void add(Point p) {
    if (empty) {
      *this = of(p.x, p.y, p.x, p.y);
      return;
    }
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    if (b.empty) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  bool contains(Point p) const { return !empty && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  double width() const { return empty ? 0 : xMax - xMin; }
  double height() const { return empty ? 0 : yMax - yMin; }
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Translate, then rotate by degrees, then scale: the placement of a child in its parent.
  static Affine place(double x, double y, double degrees, double sx, double sy) {
    // Most objects are not turned, and their placement needs no trigonometry.
    if (degrees == 0) return turned(x, y, 1, 0, sx, sy);
    const double r = degrees * M_PI / 180.0;
    return turned(x, y, std::cos(r), std::sin(r), sx, sy);
  }
  static Affine turned(double x, double y, double cs, double sn, double sx, double sy) {
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  double determinant() const { return a * d - b * c; }
  // A singular transform (a zero scale) maps nothing back; callers get the origin.
  Affine inverse() const {
    const double det = determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  Bounds map(const Bounds& box) const {
    Bounds out;
    if (box.empty) return out;
    out.add(apply({box.xMin, box.yMin}));
    out.add(apply({box.xMax, box.yMin}));
    out.add(apply({box.xMin, box.yMax}));
    out.add(apply({box.xMax, box.yMax}));
    return out;
  }
};

struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

}  // namespace platform
