/*
 * Plays animations on numbered tracks, with one current entry per track, a chain of entries queued
 * behind it and at most one entry fading out. The caller alternates update(), which moves time and
 * switches entries, with apply(), which poses the skeleton and records how far the current entries
 * have been applied; update() relies on that record. Both, like the calls that set or clear
 * tracks, only queue notices while they work, and deliverNotices() calls the listeners once the
 * tracks are settled.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/skeleton/Skeleton.h"

namespace platform::skeleton {
namespace {

// eventsBetween leaves out its lower bound, so starting from 0 would miss an event keyed at 0.
constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();

// When an entry queued with no delay of its own starts, counted from the start of the entry before it:
// at its end, or for a loop at the end of the loop under way.
double startBehind(const TrackEntry& last) {
  const double d = last.animation->duration();
  if (d <= 0) return last.trackTime;
  // A 2 second loop at time 5 is in its third round, so the next entry starts at 2 * (1 + 2) = 6.
  if (last.loop) return d * (1 + std::floor(last.trackTime / d));
  return std::max(d, last.trackTime);
}

}  // namespace

double TrackEntry::animationTime() const {
  const double d = animation->duration();
  const double t = std::max(trackTime, 0.0);
  // At time 5 a 2 second animation gives 1 when looping and holds at 2 when not; a duration of 0
  // is kept out of fmod, which would give NaN.
  if (loop) return d > 0 ? std::fmod(t, d) : 0;
  return std::min(t, d);
}

std::shared_ptr<AnimationState> AnimationState::create(std::shared_ptr<const AnimationStateData> data) {
  return std::make_shared<AnimationState>(Key{}, std::move(data));
}

void AnimationState::clearListeners() {
  listeners = {};
  listenersCleared_ = true;
}

const Animation* AnimationState::findAnimation(int track, std::string_view name) const {
  const Animation* found = data_->skeletonData()->findAnimation(name);
  if (!found) logLine("AnimationState: no animation named \"" + std::string(name) + "\"");
  if (track < 0) logLine("AnimationState: no track " + std::to_string(track));
  return track < 0 ? nullptr : found;
}

std::shared_ptr<TrackEntry> AnimationState::newEntry(int track, const Animation* animation, bool loop) {
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  auto entry = std::make_shared<TrackEntry>();
  entry->trackIndex = track;
  // Shares ownership with the skeleton data while pointing at one animation in it, so an entry
  // held by a caller keeps the whole data alive.
  entry->animation = std::shared_ptr<const Animation>(data_->skeletonData(), animation);
  entry->loop = loop;
  return entry;
}

std::shared_ptr<const TrackEntry> AnimationState::setAnimation(int track, std::string_view name, bool loop) {
  const auto keep = weak_from_this().lock();
  const Animation* animation = findAnimation(track, name);
  if (!animation) return nullptr;
  auto entry = newEntry(track, animation, loop);
  setCurrent(track, entry);
  deliverNotices();
  return entry;
}

std::shared_ptr<const TrackEntry> AnimationState::addAnimation(int track, std::string_view name, bool loop,
                                                               double delay) {
  const auto keep = weak_from_this().lock();
  const Animation* animation = findAnimation(track, name);
  if (!animation) return nullptr;
  auto entry = newEntry(track, animation, loop);
  TrackEntry* last = tracks_[track].get();
  if (!last) {
    // On an empty track the entry becomes current at once and its start notice goes out now; the
    // delay then only holds back its time and its pose.
    entry->delay = std::max(delay, 0.0);
    setCurrent(track, entry);
  } else {
    while (last->next) last = last->next.get();
    entry->delay = delay > 0 ? delay : startBehind(*last);
    last->next = entry;
  }
  deliverNotices();
  return entry;
}

std::shared_ptr<const TrackEntry> AnimationState::getCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[track];
}

void AnimationState::setCurrent(int track, std::shared_ptr<TrackEntry> entry) {
  if (auto old = tracks_[track]) {
    queue(NoticeType::end, old);
    // Cuts the queue behind the old entry and any older fade, so one entry at most fades out and
    // chains cannot build up.
    old->next = nullptr;
    old->mixingFrom = nullptr;
    entry->mixDuration = data_->getMix(old->animation.get(), entry->animation.get());
    entry->mixTime = 0;
    entry->mixingFrom = std::move(old);
  }
  queue(NoticeType::start, entry);
  tracks_[track] = std::move(entry);
}

void AnimationState::endTrack(int track) {
  auto& entry = tracks_[track];
  if (!entry) return;
  queue(NoticeType::end, entry);
  entry->next = nullptr;
  entry->mixingFrom = nullptr;
  entry = nullptr;
}

void AnimationState::update(double seconds) {
  const auto keep = weak_from_this().lock();
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    if (tracks_[i]) updateTrack(static_cast<int>(i), seconds);
  }
  deliverNotices();
}

// Switching and ending go by the time of the last apply, so an entry's last stretch (its final pose,
// its last events and its complete notice) is always applied before it ends.
void AnimationState::updateTrack(int track, double seconds) {
  TrackEntry& current = *tracks_[track];
  if (current.delay > 0) {
    current.delay -= seconds;
    if (current.delay > 0) return;
    // Carries over what is left of the step: a delay of 0.1 with a step of 0.25 moves the entry on
    // by 0.15.
    seconds = -current.delay;
    current.delay = 0;
  }
  // Checked before time is added, so an apply after the update that completes the fade still runs
  // with alpha 1 and resets the old animation's properties on track 0.
  if (current.mixingFrom && current.mixTime >= current.mixDuration) current.mixingFrom = nullptr;
  if (const auto next = current.next; next && current.trackLast >= next->delay) {
    // The overshoot is kept: with a delay of 1, 1.1 applied and a step of 0.1, the new entry
    // starts at 0.2. The delay is then zeroed because a current entry with a delay is not applied.
    next->trackTime = current.trackLast - next->delay + seconds;
    next->delay = 0;
    setCurrent(track, next);
    return;
  }
  if (!current.loop && !current.next && current.trackLast >= current.animation->duration()) {
    endTrack(track);
    return;
  }
  current.trackTime += seconds;
  if (current.mixingFrom) {
    current.mixingFrom->trackTime += seconds;
    current.mixTime += seconds;
  }
}

void AnimationState::apply(Skeleton& skeleton) {
  const auto keep = weak_from_this().lock();
  for (size_t i = 0; i < tracks_.size(); ++i) {
    if (tracks_[i] && tracks_[i]->delay <= 0) applyTrack(static_cast<int>(i), skeleton);
  }
  deliverNotices();
}

// The bottom track poses from the setup pose; an entry being replaced fades out from there while the
// new one fades in over it.
void AnimationState::applyTrack(int track, Skeleton& skeleton) {
  const auto& entry = tracks_[track];
  const bool base = track == 0;
  double alpha = 1;
  if (const TrackEntry* from = entry->mixingFrom.get()) {
    alpha = entry->mixDuration > 0 ? std::min(1.0, entry->mixTime / entry->mixDuration) : 1;
    // Otherwise properties keyed by the old animation alone would keep their last faded values.
    if (base) from->animation->setToSetupPose(skeleton);
    if (alpha < 1) from->animation->apply(skeleton, from->animationTime(), 1 - alpha, base);
  }
  entry->animation->apply(skeleton, entry->animationTime(), alpha, base);
  queueTimeNotices(entry);
  entry->trackLast = entry->trackTime;
}

void AnimationState::queueTimeNotices(const std::shared_ptr<TrackEntry>& entry) {
  const double d = entry->animation->duration();
  const double now = entry->trackTime, last = entry->trackLast;
  if (entry->loop && d > 0) {
    const double lastTime = std::max(last, 0.0);
    const double from = last < 0 ? kBeforeStart : std::fmod(lastTime, d);
    const double to = std::fmod(now, d);
    // A 2 second loop going from 1.5 to 2.5 crosses an end: events after 1.5 up to 2 come first,
    // then complete, then events from the start up to 0.5.
    if (std::floor(now / d) > std::floor(lastTime / d)) {
      queueEvents(entry, from, d);
      queue(NoticeType::complete, entry);
      queueEvents(entry, kBeforeStart, to);
    } else {
      queueEvents(entry, from, to);
    }
    return;
  }
  queueEvents(entry, last < 0 ? kBeforeStart : std::min(last, d), std::min(now, d));
  if (last < d && now >= d) queue(NoticeType::complete, entry);
}

void AnimationState::queueEvents(const std::shared_ptr<TrackEntry>& entry, double from, double to) {
  const auto& events = entry->animation->events();
  const auto [first, end] = entry->animation->eventsBetween(from, to);
  for (size_t i = first; i < end; ++i) queue(NoticeType::event, entry, &events[i]);
}

void AnimationState::queue(NoticeType type, const std::shared_ptr<TrackEntry>& entry, const Event* event) {
  // Holding the entry keeps its animation, and so the event pointer, valid until the notice is
  // delivered.
  notices_.push_back({type, entry->trackIndex, entry, event});
}

void AnimationState::clearTrack(int track) {
  const auto keep = weak_from_this().lock();
  if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) endTrack(track);
  deliverNotices();
}

void AnimationState::clearTracks() {
  const auto keep = weak_from_this().lock();
  for (size_t i = 0; i < tracks_.size(); ++i) endTrack(static_cast<int>(i));
  deliverNotices();
}

// Listeners run with the state consistent and alive; one may call back into the state (its notices
// join this delivery), replace the listeners, or drop the state.
void AnimationState::deliverNotices() {
  if (delivering_) return;
  const auto keep = weak_from_this().lock();
  // Cleans up even if a listener throws; being declared after keep, it is destroyed while the
  // state still exists.
  struct Delivery {
    AnimationState& state;
    ~Delivery() {
      state.notices_.clear();
      state.delivering_ = false;
    }
  } delivery{*this};
  delivering_ = true;
  listenersCleared_ = false;
  for (size_t i = 0; i < notices_.size() && !listenersCleared_; ++i) {
    // Notice and listener are both copied, as a listener may grow the notice list or replace the
    // listeners while it runs.
    const Notice notice = notices_[i];
    if (auto listener = listenerFor(notice.type)) listener(notice);
  }
}

const std::function<void(const Notice&)>& AnimationState::listenerFor(NoticeType type) const {
  switch (type) {
    case NoticeType::start:
      return listeners.onStart;
    case NoticeType::end:
      return listeners.onEnd;
    case NoticeType::complete:
      return listeners.onComplete;
    case NoticeType::event:
      break;
  }
  return listeners.onEvent;
}

}  // namespace platform::skeleton
