/*
 * Holds an animation's timelines and events, and applies the timelines in the order they were
 * added.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>

namespace platform::skeleton {

void Animation::addTimeline(std::unique_ptr<Timeline> timeline) {
  duration_ = std::max(duration_, timeline->duration());
  timelines_.push_back(std::move(timeline));
}

void Animation::addEvent(Event event) {
  duration_ = std::max(duration_, event.time);
  events_.push_back(std::move(event));
}

std::pair<size_t, size_t> Animation::eventsBetween(double from, double to) const {
  auto after = [](double t, const Event& e) { return t < e.time; };
  // Both searches need the events in time order. With events at 0, 0.5 and 1, the range from 0 to
  // 0.5 gives [1, 2): the event at 0 is left out, the one at 0.5 is included.
  const auto first = std::upper_bound(events_.begin(), events_.end(), from, after);
  const auto last = std::upper_bound(first, events_.end(), to, after);
  return {static_cast<size_t>(first - events_.begin()), static_cast<size_t>(last - events_.begin())};
}

void Animation::apply(Skeleton& skeleton, double time, double alpha, bool base) const {
  for (const auto& t : timelines_) t->apply(skeleton, time, alpha, base);
}

void Animation::setToSetupPose(Skeleton& skeleton) const {
  for (const auto& t : timelines_) t->setToSetupPose(skeleton);
}

}  // namespace platform::skeleton
