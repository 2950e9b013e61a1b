#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/Runtime.h"

namespace platform {

// A background job as the loop sees it.
class LoopJob {
 public:
  virtual ~LoopJob() = default;
  virtual void cancel() = 0;
};

// A small value naming a background job; holding one keeps nothing alive, cancelling twice or
// cancelling a finished job is harmless.
class JobHandle {
 public:
  JobHandle() = default;
  explicit JobHandle(std::weak_ptr<LoopJob> job) : job_(std::move(job)) {}

  // The job's listener is not called again, not even for events already on their way.
  void cancel() const {
    if (auto job = job_.lock()) job->cancel();
  }

 private:
  std::weak_ptr<LoopJob> job_;
};

// Carries the events of one background job from its worker thread to the loop thread.
// Runtime::post is for the loop's own thread; workers send here instead. The worker side holds only
// this channel and never the listener, so nothing of the app's is touched or destroyed off the loop.
template <class Event>
class LoopChannel {
 public:
  // Any thread. Events after the last one are dropped.
  void send(Event event, bool last = false) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    events_.push_back(std::move(event));
    closed_ = last;
  }
  // Any thread: the loop no longer listens (the job was cancelled or its runtime has gone), so the
  // worker may stop early.
  bool abandoned() const { return abandoned_.load(std::memory_order_acquire); }

  // Loop thread.
  void abandon() { abandoned_.store(true, std::memory_order_release); }
  struct Batch {
    std::deque<Event> events;
    bool closed = false;
  };
  Batch take() {
    std::lock_guard lock(mutex_);
    Batch batch{std::move(events_), closed_};
    events_.clear();
    return batch;
  }

 private:
  std::mutex mutex_;
  std::deque<Event> events_;
  bool closed_ = false;
  std::atomic<bool> abandoned_{false};
};

namespace detail {

// Lives only in its runtime's queue, posting itself again each turn until the job is over; so when
// the runtime goes, the poll goes with it and abandons the channel.
template <class Event>
class ChannelPoll final : public LoopJob, public std::enable_shared_from_this<ChannelPoll<Event>> {
 public:
  ChannelPoll(Runtime& runtime, std::shared_ptr<LoopChannel<Event>> channel,
              std::function<void(const Event&)> listener)
      : runtime_(runtime), channel_(std::move(channel)), listener_(std::move(listener)) {}
  ~ChannelPoll() override { channel_->abandon(); }

  void cancel() override { channel_->abandon(); }
  void schedule() {
    runtime_.post([self = this->shared_from_this()] { self->turn(); });
  }

 private:
  void turn() {
    auto batch = channel_->take();
    for (const auto& event : batch.events) {
      if (channel_->abandoned()) return;
      if (listener_) runtime_.runGuarded([&] { listener_(event); }, "background job");
    }
    if (!batch.closed && !channel_->abandoned()) schedule();
  }

  Runtime& runtime_;
  std::shared_ptr<LoopChannel<Event>> channel_;
  std::function<void(const Event&)> listener_;
};

}  // namespace detail

// Loop thread. Delivers the channel's events to `listener` on later turns of the runtime's loop, in
// the order sent, until the last one has been delivered or the job is cancelled.
template <class Event>
JobHandle listenOnLoop(Runtime& runtime, std::shared_ptr<LoopChannel<Event>> channel,
                       std::function<void(const Event&)> listener) {
  auto poll = std::make_shared<detail::ChannelPoll<Event>>(runtime, std::move(channel), std::move(listener));
  poll->schedule();
  return JobHandle(poll);
}

}  // namespace platform
