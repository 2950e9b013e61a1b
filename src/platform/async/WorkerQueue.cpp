/*
 * Runs queued jobs one at a time on a single thread, in the order they were added; one mutex
 * guards the queue and both flags, and is released while a job runs.
 */
#include "platform/async/WorkerQueue.h"

namespace platform {

WorkerQueue::WorkerQueue() : thread_([this] { loop(); }) {}

WorkerQueue::~WorkerQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void WorkerQueue::run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool WorkerQueue::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // An empty queue alone does not mean idle: the running job has already been popped.
  return idle_.wait_for(lock, limit, [this] { return !running_ && jobs_.empty(); });
}

void WorkerQueue::loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    job();
    lock.lock();
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace platform
