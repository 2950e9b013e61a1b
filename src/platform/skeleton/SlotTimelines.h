#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/skeleton/Timeline.h"

namespace platform::skeleton {

// The slot's colour (red, green, blue, opacity from 0 to 1).
class ColorTimeline : public KeyedTimeline<4> {
 public:
  explicit ColorTimeline(int slot) : slot_(slot) {}
  void apply(Skeleton& skeleton, double time, double alpha, bool base) const override;
  void setToSetupPose(Skeleton& skeleton) const override;

 private:
  int slot_;
};

// Discrete timelines switch only once a mix has gone at least half way.
constexpr double kDiscreteSwitchAlpha = 0.5;

// Which attachment (by skin key) the slot shows; none hides the slot.
class AttachmentTimeline : public Timeline {
 public:
  explicit AttachmentTimeline(int slot) : slot_(slot) {}
  // Keys come in time order.
  void addKey(double time, std::optional<std::string> key);
  double duration() const override { return times_.empty() ? 0 : times_.back(); }
  void apply(Skeleton& skeleton, double time, double alpha, bool base) const override;
  void setToSetupPose(Skeleton& skeleton) const override;

 private:
  int slot_;
  std::vector<double> times_;
  std::vector<std::optional<std::string>> keys_;
};

// The whole draw order, as slot indices back to front; an empty order is the setup order.
class DrawOrderTimeline : public Timeline {
 public:
  // Keys come in time order.
  void addKey(double time, std::vector<int> order);
  double duration() const override { return times_.empty() ? 0 : times_.back(); }
  void apply(Skeleton& skeleton, double time, double alpha, bool base) const override;
  void setToSetupPose(Skeleton& skeleton) const override;

 private:
  std::vector<double> times_;
  std::vector<std::vector<int>> orders_;
};

}  // namespace platform::skeleton
