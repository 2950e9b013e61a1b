#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// One background thread that runs jobs one after another. Jobs must not throw; they report through
// their LoopChannel. Destroying the queue finishes the running job, drops the waiting ones and joins.
class WorkerQueue {
 public:
  WorkerQueue();
  ~WorkerQueue();
  WorkerQueue(const WorkerQueue&) = delete;
  WorkerQueue& operator=(const WorkerQueue&) = delete;

  // Any thread.
  void run(std::function<void()> job);
  // Any thread but the queue's: blocks until no job waits or runs, or until limit has passed; false
  // on the limit.
  bool waitUntilIdle(std::chrono::milliseconds limit);

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool running_ = false;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
