#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/AnimationStateData.h"

namespace platform::skeleton {

class Skeleton;

// One animation on a track, current or queued.
struct TrackEntry {
  int trackIndex = 0;
  std::shared_ptr<const Animation> animation;  // keeps the skeleton data alive
  bool loop = false;
  // While queued: seconds after the start of the entry before it. While current: seconds left to wait.
  double delay = 0;
  double trackTime = 0;   // seconds since it started
  double trackLast = -1;  // trackTime when last applied; -1 before that
  double mixDuration = 0, mixTime = 0;
  std::shared_ptr<TrackEntry> next;        // queued behind it
  std::shared_ptr<TrackEntry> mixingFrom;  // the entry it replaced, fading out while mixTime < mixDuration

  const std::string& animationName() const { return animation->name; }
  // Where the animation stands: wrapped for a loop, held at the end otherwise.
  double animationTime() const;
};

enum class NoticeType { start, end, complete, event };

struct Notice {
  NoticeType type;
  int trackIndex = 0;
  std::shared_ptr<const TrackEntry> entry;
  const Event* event = nullptr;  // for NoticeType::event
  const std::string& animationName() const { return entry->animationName(); }
};

// Called for every track.
struct AnimationStateListeners {
  std::function<void(const Notice&)> onStart;     // an entry became current
  std::function<void(const Notice&)> onEnd;       // it stopped being current
  std::function<void(const Notice&)> onComplete;  // a loop finished, or a one-shot reached its end
  std::function<void(const Notice&)> onEvent;     // a keyed event passed
};

// Plays animations on numbered tracks, higher tracks over lower ones. Notices raised while the state
// works are queued and delivered once it is consistent, at the end of the call that raised them. A
// listener may drop the state or the skeleton: the state keeps itself alive until delivery ends and
// touches nothing afterwards, so the caller must check its own lifetime after each call.
class AnimationState : public std::enable_shared_from_this<AnimationState> {
  class Key {
    friend class AnimationState;
    explicit Key() = default;
  };

 public:
  static std::shared_ptr<AnimationState> create(std::shared_ptr<const AnimationStateData> data);
  AnimationState(Key, std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {}
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const AnimationStateData& data() const { return *data_; }

  AnimationStateListeners listeners;
  // Empties the listeners; notices still waiting are dropped.
  void clearListeners();

  // Replaces the track's current entry (which ends) and drops what was queued on it. An unknown
  // animation or a negative track logs and gives none.
  std::shared_ptr<const TrackEntry> setAnimation(int track, std::string_view name, bool loop);
  // Queues behind the track's last entry, starting `delay` seconds after that one starts; a delay
  // of 0 or less starts it when that one ends. On an empty track it starts after the delay.
  std::shared_ptr<const TrackEntry> addAnimation(int track, std::string_view name, bool loop, double delay);
  std::shared_ptr<const TrackEntry> getCurrent(int track) const;

  // Moves every track on by `seconds` and starts and ends entries. Negative or non-finite steps count as 0.
  void update(double seconds);
  // Poses the skeleton, raising complete and event notices for the time passed since the last apply.
  void apply(Skeleton& skeleton);

  void clearTrack(int track);
  void clearTracks();

 private:
  const Animation* findAnimation(int track, std::string_view name) const;
  std::shared_ptr<TrackEntry> newEntry(int track, const Animation* animation, bool loop);
  void setCurrent(int track, std::shared_ptr<TrackEntry> entry);
  void endTrack(int track);
  void updateTrack(int track, double seconds);
  void applyTrack(int track, Skeleton& skeleton);
  void queueTimeNotices(const std::shared_ptr<TrackEntry>& entry);
  void queueEvents(const std::shared_ptr<TrackEntry>& entry, double from, double to);
  void queue(NoticeType type, const std::shared_ptr<TrackEntry>& entry, const Event* event = nullptr);
  void deliverNotices();
  const std::function<void(const Notice&)>& listenerFor(NoticeType type) const;

  std::shared_ptr<const AnimationStateData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::vector<Notice> notices_;
  bool delivering_ = false;
  bool listenersCleared_ = false;
};

}  // namespace platform::skeleton
