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
  struct Entry {
    std::uint64_t id;
    std::weak_ptr<Tweenable> target;
    const Tweenable* rawTarget;
    TransitionParams params;
    double startTime;
    std::vector<Channel> channels;
    bool started = false;
    bool done = false;
  };
  static std::vector<Channel> channelsOf(const TransitionParams& p);
  void begin(Entry& e, Tweenable& target);
  std::vector<Entry> entries_;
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
