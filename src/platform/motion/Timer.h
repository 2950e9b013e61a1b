#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A small value naming a timer; holding one keeps nothing alive, cancelling twice is harmless.
struct TimerHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TimerHandle&) const = default;
};

struct TimerEvent {
  TimerHandle source;
  int count = 0;    // how many times this timer has fired, this time included
  double time = 0;  // the time it was due, in milliseconds since start
};

class TimerService {
 public:
  using Callback = std::function<void(const TimerEvent&)>;

  // iterations: 1 fires once; 0 or -1 for ever; n fires n times. The first firing is never inside
  // this call, even for a delay of 0.
  TimerHandle performWithDelay(double now, double delayMs, Callback fn, int iterations = 1);
  void cancel(TimerHandle handle);
  void pause(TimerHandle handle, double now);
  void resume(TimerHandle handle, double now);
  void cancelAll();
  int activeCount() const;

  // Fires, in due order (creation order for ties), every timer that existed before this pass and is
  // due by `until`; `setNow` moves the clock to each timer's due time while its callback runs.
  // Timers made from `firstNewId` on wait for the next pass.
  void runDue(double until, std::uint64_t firstNewId, const std::function<void(double)>& setNow,
              const std::function<void(const std::function<void()>&)>& call);
  std::uint64_t nextId() const { return nextId_; }

 private:
  struct Entry {
    std::uint64_t id;
    double delay;
    double due;
    int iterations;
    int count = 0;
    bool cancelled = false;
    bool paused = false;
    double remaining = 0;
    Callback fn;
  };
  Entry* find(TimerHandle handle);
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
};

namespace timer {
// The current runtime's timers.
TimerHandle performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1);
TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1);
void cancel(TimerHandle handle);
void pause(TimerHandle handle);
void resume(TimerHandle handle);
}  // namespace timer

}  // namespace platform
