#pragma once

namespace platform::skeleton {

// How a keyed value moves from one key to the next: straight, held until the next key, or along a
// cubic bezier from (0,0) to (1,1) with control points (x1,y1) and (x2,y2).
class Curve {
 public:
  enum class Kind { linear, stepped, bezier };

  static Curve linear() { return {}; }
  static Curve stepped();
  // Control point x values are held inside [0, 1] so that the curve is a function of time.
  static Curve bezier(double x1, double y1, double x2, double y2);

  Kind kind() const { return kind_; }
  // The eased share of the way at `progress` (0 at the key, 1 at the next key).
  double ease(double progress) const;

 private:
  double bezierY(double progress) const;

  Kind kind_ = Kind::linear;
  double x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
};

}  // namespace platform::skeleton
