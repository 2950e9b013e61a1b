#pragma once
#include <algorithm>
#include <array>
#include <vector>

#include "platform/skeleton/Curve.h"

namespace platform::skeleton {

class Skeleton;

// One keyed property of an animation. Values are relative to the setup pose where the format says so.
class Timeline {
 public:
  virtual ~Timeline() = default;
  // The time of the last key.
  virtual double duration() const = 0;
  // Moves the property `alpha` of the way towards its value at `time`. Before the first key, a
  // `base` timeline (the bottom track) goes towards the setup pose and any other leaves it alone.
  virtual void apply(Skeleton& skeleton, double time, double alpha, bool base) const = 0;
  // Puts the property back to the setup pose.
  virtual void setToSetupPose(Skeleton& skeleton) const = 0;
};

inline double mix(double from, double to, double alpha) {
  return from + (to - from) * alpha;
}

// Index of the last of `times` at or before `time`; -1 before the first.
inline int keyAt(const std::vector<double>& times, double time) {
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

// A timeline of N numbers per key, eased between keys by each key's curve.
template <int N>
class KeyedTimeline : public Timeline {
 public:
  using Values = std::array<double, N>;

  // Keys come in time order.
  void addKey(double time, const Values& values, Curve curve) {
    times_.push_back(time);
    values_.push_back(values);
    curves_.push_back(curve);
  }
  double duration() const override { return times_.empty() ? 0 : times_.back(); }
  int keyCount() const { return static_cast<int>(times_.size()); }
  const Values& key(int i) const { return values_[i]; }

 protected:
  // The values at `time`; false before the first key.
  bool sample(double time, Values& out) const {
    const int i = keyAt(times_, time);
    if (i < 0) return false;
    out = values_[i];
    if (i + 1 == keyCount()) return true;
    const double span = times_[i + 1] - times_[i];
    if (span <= 0) return true;
    const double p = curves_[i].ease((time - times_[i]) / span);
    for (int v = 0; v < N; ++v) out[v] += (values_[i + 1][v] - out[v]) * p;
    return true;
  }

 private:
  std::vector<double> times_;
  std::vector<Values> values_;
  std::vector<Curve> curves_;
};

}  // namespace platform::skeleton
