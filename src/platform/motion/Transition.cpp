/*
 * Runs timed property changes on Tweenable targets. A call to `to` appends one entry, one extra at
 * the same index and a run of channels, one per property given. Each `step` then begins the
 * entries whose delay has ended, sets their eased values and runs the completions of those that
 * finish. Cancelling only sets a done flag, and `dropDone` compacts the three arrays at the end of
 * a step, so indices stay valid while the loop runs. The free functions forward to the service of
 * the current runtime.
 */
#include "platform/motion/Transition.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace platform {

void TransitionService::addChannels(const TransitionParams& p) {
  auto add = [&](TweenProperty prop, const std::optional<double>& v) {
    if (v) channels_.push_back({prop, *v});
  };
  add(TweenProperty::x, p.x);
  add(TweenProperty::y, p.y);
  add(TweenProperty::xScale, p.xScale);
  add(TweenProperty::yScale, p.yScale);
  add(TweenProperty::rotation, p.rotation);
  add(TweenProperty::alpha, p.alpha);
  add(TweenProperty::maskX, p.maskX);
  add(TweenProperty::maskY, p.maskY);
  add(TweenProperty::maskScaleX, p.maskScaleX);
  add(TweenProperty::maskScaleY, p.maskScaleY);
  add(TweenProperty::amplitude, p.amplitude);
}

// Returns an empty handle for a null target. A call that names no property still makes an entry
// with zero channels, which waits out its delay and time and then completes.
TransitionHandle TransitionService::to(const std::shared_ptr<Tweenable>& target, TransitionParams params,
                                       double now) {
  if (!target) return {};
  // Taken before the channels are added, so the growth of the array gives this entry's count. With
  // 5 channels present and x and alpha set, the entry gets first 5 and count 2.
  const auto first = static_cast<std::uint32_t>(channels_.size());
  addChannels(params);
  entries_.push_back({.id = nextId_++,
                      .target = target.get(),
                      .alive = target,
                      .startTime = now + std::max(0.0, params.delay),
                      .time = params.time,
                      .transition = params.transition ? std::move(params.transition) : easing::linear,
                      .firstChannel = first,
                      .channelCount = static_cast<std::uint8_t>(channels_.size() - first),
                      .delta = params.delta});
  extras_.push_back({std::move(params.tag), std::move(params.onComplete), params.isSceneEffect});
  return {entries_.back().id};
}

void TransitionService::cancel(TransitionHandle handle) {
  // Ids start at 1, so an empty handle matches nothing. A cancelled entry never runs its
  // onComplete.
  for (auto& e : entries_) {
    if (e.id == handle.id) e.done = true;
  }
}

void TransitionService::cancel(const std::string& tag) {
  // Untagged transitions store an empty tag, so without this check an empty argument would cancel
  // all of them.
  if (tag.empty()) return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (extras_[i].tag == tag) entries_[i].done = true;
  }
}

void TransitionService::cancel(const Tweenable* target) {
  for (auto& e : entries_) {
    if (e.target == target) e.done = true;
  }
}

void TransitionService::cancelAll() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!extras_[i].isSceneEffect) entries_[i].done = true;
  }
}

int TransitionService::activeCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; }));
}

// Start values are read when the delay ends, so a delayed move starts from wherever the target is then.
void TransitionService::begin(Entry& e) {
  for (auto c = channels_.begin() + e.firstChannel; c != channels_.begin() + e.firstChannel + e.channelCount;
       ++c) {
    double current = 0;
    if (!e.target->tweenGet(c->property, current)) current = 0;
    c->start = current;
    // With the target at 40 and an end of 100, change is 60. As a delta, an end of 100 is itself
    // the change and the target finishes at 140.
    c->change = e.delta ? c->end : c->end - current;
  }
  e.started = true;
}

void TransitionService::setValues(const Entry& e, double now, bool finished) {
  const double t = now - e.startTime;
  for (auto c = channels_.begin() + e.firstChannel; c != channels_.begin() + e.firstChannel + e.channelCount;
       ++c) {
    // The last value bypasses the easing function, so neither a late frame nor rounding leaves the
    // target off its end value.
    const double v =
        finished ? (e.delta ? c->start + c->change : c->end) : e.transition(t, e.time, c->start, c->change);
    e.target->tweenSet(c->property, v);
  }
}

void TransitionService::step(double now, std::uint64_t firstNewId,
                             const std::function<void(const std::function<void()>&)>& call) {
  // Completions may append entries; the fixed count keeps them out of this pass.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    // The done flag is read at each turn, so a completion can still stop a later entry in the same
    // pass.
    if (e.done || e.id >= firstNewId || now < e.startTime) continue;
    // One thread runs the app, and setting a value frees nothing: the target outlives this step.
    if (e.alive.expired()) {
      e.done = true;
      continue;
    }
    if (!e.started) begin(e);
    // A time of 0 finishes on the first pass after the delay, so the easing function is never
    // called with a zero duration.
    const bool finished = now - e.startTime >= e.time;
    setValues(e, now, finished);
    if (!finished) continue;
    // Set before the completion runs, because `e` may dangle once the arrays have grown.
    e.done = true;
    // A completion may add transitions, which moves the arrays: it runs on its own copy.
    if (auto onComplete = extras_[i].onComplete) call(onComplete);
  }
  dropDone();
}

// The arrays keep their order, so each kept entry and its channels move down in place.
void TransitionService::dropDone() {
  const auto firstDone =
      std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.done; });
  if (firstDone == entries_.end()) return;
  auto kept = static_cast<size_t>(firstDone - entries_.begin());
  size_t keptChannels = firstDone->firstChannel;
  // Example: A has 2 channels, B is done with 1, C has 3. Starting at kept 1 and keptChannels 2,
  // C's channels move from 3..5 to 2..4, its firstChannel becomes 2, and the tails after 2 entries
  // and 5 channels are erased.
  for (size_t i = kept + 1; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.done) continue;
    const auto from = channels_.begin() + e.firstChannel;
    std::move(from, from + e.channelCount, channels_.begin() + static_cast<std::ptrdiff_t>(keptChannels));
    e.firstChannel = static_cast<std::uint32_t>(keptChannels);
    keptChannels += e.channelCount;
    entries_[kept] = std::move(e);
    extras_[kept] = std::move(extras_[i]);
    ++kept;
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  extras_.erase(extras_.begin() + static_cast<std::ptrdiff_t>(kept), extras_.end());
  channels_.erase(channels_.begin() + static_cast<std::ptrdiff_t>(keptChannels), channels_.end());
}

namespace transition {
TransitionHandle to(const std::shared_ptr<Tweenable>& target, TransitionParams params) {
  auto& rt = Runtime::current();
  return rt.transitions().to(target, std::move(params), rt.now());
}
void cancel(TransitionHandle handle) {
  // Cancelling does nothing when no runtime exists, while `to` has no such check and needs a
  // current one.
  if (Runtime::exists()) Runtime::current().transitions().cancel(handle);
}
void cancel(const std::string& tag) {
  if (Runtime::exists()) Runtime::current().transitions().cancel(tag);
}
void cancelTarget(const Tweenable* target) {
  if (Runtime::exists()) Runtime::current().transitions().cancel(target);
}
void cancelAll() {
  if (Runtime::exists()) Runtime::current().transitions().cancelAll();
}
}  // namespace transition

}  // namespace platform
