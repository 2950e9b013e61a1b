/*
 * Runs all transfers on one thread over a curl multi handle. submit() queues a transfer under the
 * mutex and wakes the thread, which takes the queue over, drives curl, and finishes or drops
 * transfers until it is told to stop. Only submitted_, inFlight_ and stopping_ are shared under
 * the mutex; running_ belongs to the worker thread until it has been joined.
 */
#include "platform/net/TransferWorker.h"

#include <algorithm>

namespace platform::network {
namespace {
// How soon a cancelled transfer is noticed while others are running.
constexpr int kPollMs = 20;
}  // namespace

TransferWorker::TransferWorker(const CurlLibrary& curl) : curl_(curl) {
  curl_.globalInit(CURL_GLOBAL_DEFAULT);
  multi_ = curl_.multiInit();
  // Started last, because loop() uses the multi handle at once.
  thread_ = std::thread([this] { loop(); });
}

TransferWorker::~TransferWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The thread can sleep in two places, on wake_ when idle and in multiPoll while transfers run,
  // so both need a wake-up. submit() does the same.
  wake_.notify_all();
  curl_.multiWakeup(multi_);
  thread_.join();
  // After the join this thread may touch running_. Each handle leaves the multi handle before its
  // Transfer is destroyed, and the multi handle is cleaned up after them.
  for (auto& t : running_) curl_.multiRemoveHandle(multi_, t->handle());
  running_.clear();
  submitted_.clear();
  curl_.multiCleanup(multi_);
  curl_.globalCleanup();
}

TransferWorker& transferWorker() {
  // Evaluating curlLibrary() first completes its static before this one, so the worker is
  // destroyed earlier and its destructor can still use the function table.
  static TransferWorker worker(*curlLibrary());
  return worker;
}

void TransferWorker::submit(std::unique_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    submitted_.push_back(std::move(transfer));
    // Counted under the same lock as the push, so waitUntilIdle() cannot see zero while a transfer
    // is queued.
    ++inFlight_;
  }
  wake_.notify_one();
  curl_.multiWakeup(multi_);
}

bool TransferWorker::waitUntilIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [this] { return inFlight_ == 0; });
}

void TransferWorker::done() {
  {
    std::lock_guard lock(mutex_);
    --inFlight_;
  }
  idle_.notify_all();
}

void TransferWorker::loop() {
  while (waitForWork()) {
    addSubmitted();
    int stillRunning = 0;
    curl_.multiPerform(multi_, &stillRunning);
    finishCompleted();
    dropAbandoned();
    if (!running_.empty()) curl_.multiPoll(multi_, nullptr, 0, kPollMs, nullptr);
  }
}

// Blocks while nothing runs and nothing was submitted; false once the worker stops.
bool TransferWorker::waitForWork() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return stopping_ || !running_.empty() || !submitted_.empty(); });
  return !stopping_;
}

void TransferWorker::addSubmitted() {
  std::vector<std::unique_ptr<Transfer>> fresh;
  {
    std::lock_guard lock(mutex_);
    // The queue is swapped out so that prepare(), which may open a file, runs without the lock and
    // does not hold up submit().
    fresh.swap(submitted_);
  }
  for (auto& t : fresh) {
    if (t->abandoned() || !t->prepare()) {
      done();
      continue;
    }
    if (curl_.multiAddHandle(multi_, t->handle()) != CURLM_OK) {
      t->finish(CURLE_FAILED_INIT);
      done();
      continue;
    }
    running_.push_back(std::move(t));
  }
}

void TransferWorker::finishCompleted() {
  int left = 0;
  while (CURLMsg* msg = curl_.multiInfoRead(multi_, &left)) {
    // The arguments are copied before remove() runs; msg itself becomes invalid once the handle
    // leaves the multi handle.
    if (msg->msg == CURLMSG_DONE) remove(msg->easy_handle, msg->data.result);
  }
}

void TransferWorker::dropAbandoned() {
  // Handles are collected first because remove() erases from running_, which would invalidate the
  // loop above.
  std::vector<CURL*> gone;
  for (const auto& t : running_) {
    if (t->abandoned()) gone.push_back(t->handle());
  }
  for (CURL* handle : gone) remove(handle, CURLE_ABORTED_BY_CALLBACK);
}

void TransferWorker::remove(CURL* handle, CURLcode code) {
  auto it =
      std::find_if(running_.begin(), running_.end(), [&](const auto& t) { return t->handle() == handle; });
  if (it == running_.end()) return;
  curl_.multiRemoveHandle(multi_, handle);
  // finish() comes before done(), so the last event is on its channel when the count can reach
  // zero. An abandoned transfer sends nothing.
  if (!(*it)->abandoned()) (*it)->finish(code);
  running_.erase(it);
  done();
}

}  // namespace platform::network
