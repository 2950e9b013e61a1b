#include "platform/motion/Transition.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace platform {

std::vector<TransitionService::Channel> TransitionService::channelsOf(const TransitionParams& p) {
  std::vector<Channel> out;
  auto add = [&](TweenProperty prop, const std::optional<double>& v) {
    if (v) out.push_back({prop, *v});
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
  return out;
}

TransitionHandle TransitionService::to(const std::shared_ptr<Tweenable>& target, TransitionParams params,
                                       double now) {
  if (!target) return {};
  Entry e{nextId_++, target, target.get(), std::move(params), 0, {}};
  e.startTime = now + std::max(0.0, e.params.delay);
  e.channels = channelsOf(e.params);
  if (!e.params.transition) e.params.transition = easing::linear;
  entries_.push_back(std::move(e));
  return {entries_.back().id};
}

void TransitionService::cancel(TransitionHandle handle) {
  for (auto& e : entries_) {
    if (e.id == handle.id) e.done = true;
  }
}

void TransitionService::cancel(const std::string& tag) {
  if (tag.empty()) return;
  for (auto& e : entries_) {
    if (e.params.tag == tag) e.done = true;
  }
}

void TransitionService::cancel(const Tweenable* target) {
  for (auto& e : entries_) {
    if (e.rawTarget == target) e.done = true;
  }
}

void TransitionService::cancelAll() {
  for (auto& e : entries_) {
    if (!e.params.isSceneEffect) e.done = true;
  }
}

int TransitionService::activeCount() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; }));
}

// Start values are read when the delay ends, so a delayed move starts from wherever the target is then.
void TransitionService::begin(Entry& e, Tweenable& target) {
  for (auto& c : e.channels) {
    double current = 0;
    if (!target.tweenGet(c.property, current)) current = 0;
    c.start = current;
    c.change = e.params.delta ? c.end : c.end - current;
  }
  e.started = true;
}

void TransitionService::step(double now, std::uint64_t firstNewId,
                             const std::function<void(const std::function<void()>&)>& call) {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].done || entries_[i].id >= firstNewId || now < entries_[i].startTime) continue;
    auto target = entries_[i].target.lock();
    if (!target) {
      entries_[i].done = true;
      continue;
    }
    Entry& e = entries_[i];
    if (!e.started) begin(e, *target);
    const double t = now - e.startTime;
    const bool finished = t >= e.params.time;
    for (const auto& c : e.channels) {
      const double v = finished ? (e.params.delta ? c.start + c.change : c.end)
                                : e.params.transition(t, e.params.time, c.start, c.change);
      target->tweenSet(c.property, v);
    }
    if (!finished) continue;
    e.done = true;
    if (auto onComplete = e.params.onComplete) call(onComplete);
  }
  std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

namespace transition {
TransitionHandle to(const std::shared_ptr<Tweenable>& target, TransitionParams params) {
  auto& rt = Runtime::current();
  return rt.transitions().to(target, std::move(params), rt.now());
}
void cancel(TransitionHandle handle) {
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
