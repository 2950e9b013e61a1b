/*
 * Keeps timers in a list and fires the due ones when runDue is called; the time comes in from the
 * caller, as the service has no clock. Cancelling only marks an entry, and runDue erases marked
 * entries after its last callback, so the list never shrinks under a running pass. The functions
 * in namespace timer pass on the current Runtime's service and time.
 */
#include "platform/motion/Timer.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace platform {

TimerHandle TimerService::performWithDelay(double now, double delayMs, Callback fn, int iterations) {
  // A negative delay counts as 0, and an iteration count of 0 or less is stored as -1, for ever.
  Entry e{nextId_++, std::max(0.0, delayMs), now + std::max(0.0, delayMs), iterations <= 0 ? -1 : iterations};
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
  return {entries_.back().id};
}

// A cancelled entry counts as gone even before it is erased. The pointer holds only until a timer
// is added, since that can move the entries.
TimerService::Entry* TimerService::find(TimerHandle handle) {
  for (auto& e : entries_) {
    if (e.id == handle.id && !e.cancelled) return &e;
  }
  return nullptr;
}

void TimerService::cancel(TimerHandle handle) {
  if (auto* e = find(handle)) e->cancelled = true;
}

void TimerService::pause(TimerHandle handle, double now) {
  auto* e = find(handle);
  if (!e || e->paused) return;
  e->paused = true;
  // Keeps the time left, not the due time: due at 500 and paused at 300 leaves 200, so resuming at
  // 1000 makes it due at 1200. An overdue timer keeps 0.
  e->remaining = std::max(0.0, e->due - now);
}

void TimerService::resume(TimerHandle handle, double now) {
  auto* e = find(handle);
  if (!e || !e->paused) return;
  e->paused = false;
  e->due = now + e->remaining;
}

void TimerService::cancelAll() {
  for (auto& e : entries_) e.cancelled = true;
}

int TimerService::activeCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

void TimerService::runDue(double until, std::uint64_t firstNewId, const std::function<void(double)>& setNow,
                          const std::function<void(const std::function<void()>&)>& call) {
  // Ids instead of pointers, because callbacks may add timers. Sorting the pairs orders by due
  // time, then by id, which is creation order.
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& e : entries_) {
    if (!e.cancelled && !e.paused && e.due <= until && e.id < firstNewId) due.push_back({e.due, e.id});
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    Entry* e = find({id});
    if (!e || e->paused) continue;  // cancelled or paused by an earlier callback of this pass
    e->count++;
    const bool last = e->iterations > 0 && e->count >= e->iterations;
    // Settled before the callback runs, so a last firing no longer counts as active inside it. A
    // repeat is counted from the due time, not from `until`, so lateness does not add up: due at
    // 100 with delay 100 and run at 130, it is next due at 200. The step of at least 1 ms moves a
    // timer with delay 0 forward. A timer fires at most once a pass, however late it is.
    if (last)
      e->cancelled = true;
    else
      e->due += std::max(e->delay, 1.0);
    // Callbacks may add timers, which can move entries: copy what the call needs first.
    Callback fn = e->fn;
    const TimerEvent event{{id}, e->count, when};
    setNow(when);
    call([&] { fn(event); });
  }
  // The clock ends at `until` even when nothing was due.
  setNow(until);
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

namespace timer {
TimerHandle performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations) {
  auto& rt = Runtime::current();
  return rt.timers().performWithDelay(rt.now(), delayMs, std::move(fn), iterations);
}
TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations) {
  return performWithDelay(
      delayMs, [fn = std::move(fn)](const TimerEvent&) { fn(); }, iterations);
}
void cancel(TimerHandle handle) {
  // Does nothing when there is no runtime, so a handle may be cancelled after its runtime is gone.
  if (Runtime::exists()) Runtime::current().timers().cancel(handle);
}
void pause(TimerHandle handle) {
  Runtime::current().timers().pause(handle, Runtime::current().now());
}
void resume(TimerHandle handle) {
  Runtime::current().timers().resume(handle, Runtime::current().now());
}
}  // namespace timer

}  // namespace platform
