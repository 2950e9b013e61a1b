#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/skeleton/Timeline.h"

namespace platform::skeleton {

// An event declared at the top of the skeleton file, with its default values.
struct EventData {
  std::string name;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};

// An event keyed in an animation.
struct Event {
  const EventData* data = nullptr;
  double time = 0;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
  const std::string& name() const { return data->name; }
};

class Animation {
 public:
  explicit Animation(std::string animationName) : name(std::move(animationName)) {}
  Animation(Animation&&) = default;
  Animation& operator=(Animation&&) = default;

  std::string name;

  // The duration grows to the last key of every timeline and event added.
  void addTimeline(std::unique_ptr<Timeline> timeline);
  // Events come in time order.
  void addEvent(Event event);

  double duration() const { return duration_; }
  const std::vector<Event>& events() const { return events_; }
  // The events with from < time <= to, as [first, last) indices into events().
  std::pair<size_t, size_t> eventsBetween(double from, double to) const;

  // Poses the skeleton at `time` (seconds into the animation); see Timeline::apply.
  void apply(Skeleton& skeleton, double time, double alpha, bool base) const;
  // Puts every property this animation keys back to the setup pose.
  void setToSetupPose(Skeleton& skeleton) const;

 private:
  std::vector<std::unique_ptr<Timeline>> timelines_;
  std::vector<Event> events_;
  double duration_ = 0;
};

}  // namespace platform::skeleton
