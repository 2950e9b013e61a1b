#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/motion/Easing.h"
#include "platform/motion/Tweenable.h"

namespace platform {

struct TransitionHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TransitionHandle&) const = default;
};

// The end values to reach; fields left empty are not moved.
struct TransitionParams {
  std::optional<double> x, y, xScale, yScale, rotation, alpha;
  std::optional<double> maskX, maskY, maskScaleX, maskScaleY, amplitude;
  double time = 500;
  double delay = 0;
  bool delta = false;  // end values are offsets from the start values
  Easing transition = easing::linear;
  std::string tag;
  std::function<void()> onComplete;
  // Scene effects set this, so that cancelling every transition of the app leaves them running.
  bool isSceneEffect = false;
};

class TransitionService {
 public:
  TransitionHandle to(const std::shared_ptr<Tweenable>& target, TransitionParams params, double now);
  void cancel(TransitionHandle handle);
  void cancel(const std::string& tag);
  void cancel(const Tweenable* target);
  // Cancels every transition of the app; scene effects go on.
  void cancelAll();
  int activeCount() const;

  // Moves every transition made before this pass to time `now`; finished ones get their exact end
  // values and then their onComplete, in creation order.
  void step(double now, std::uint64_t firstNewId,
            const std::function<void(const std::function<void()>&)>& call);
  std::uint64_t nextId() const { return nextId_; }

 private:
  struct Channel {
    TweenProperty property;
    double end;
    double start = 0;
    double change = 0;
  };
  // What a pass reads of each transition, kept small and in one array: a pass over many
  // transitions is a walk through memory, and it costs the bytes it touches. The rest of a
  // transition lives in `extras_`, at the same index.
  struct Entry {
    std::uint64_t id;
    Tweenable* target;
    std::weak_ptr<Tweenable> alive;  // tells whether `target` still exists
    double startTime;
    double time;
    Easing transition;
    std::uint32_t firstChannel;  // in `channels_`
    std::uint8_t channelCount;
    bool delta;
    bool started = false;
    bool done = false;
  };
  struct Extra {
    std::string tag;
    std::function<void()> onComplete;
    bool isSceneEffect;
  };
  void addChannels(const TransitionParams& p);
  void begin(Entry& e);
  void setValues(const Entry& e, double now, bool finished);
  void dropDone();
  std::vector<Entry> entries_;
  std::vector<Extra> extras_;
  // The channels of every entry, in the entries' order.
  std::vector<Channel> channels_;
  std::uint64_t nextId_ = 1;
};

namespace transition {
// The current runtime's transitions.
TransitionHandle to(const std::shared_ptr<Tweenable>& target, TransitionParams params);
void cancel(TransitionHandle handle);
void cancel(const std::string& tag);
void cancelTarget(const Tweenable* target);
void cancelAll();
}  // namespace transition

}  // namespace platform
