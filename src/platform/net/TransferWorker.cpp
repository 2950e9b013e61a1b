#include "platform/net/TransferWorker.h"

#include <algorithm>

namespace platform::network {
namespace {
// How soon a cancelled transfer is noticed while others are running.
constexpr int kPollMs = 20;
}  // namespace

TransferWorker::TransferWorker() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { loop(); });
}

TransferWorker::~TransferWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  curl_multi_wakeup(multi_);
  thread_.join();
  for (auto& t : running_) curl_multi_remove_handle(multi_, t->handle());
  running_.clear();
  submitted_.clear();
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

TransferWorker& transferWorker() {
  static TransferWorker worker;
  return worker;
}

void TransferWorker::submit(std::unique_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    submitted_.push_back(std::move(transfer));
  }
  wake_.notify_one();
  curl_multi_wakeup(multi_);
}

void TransferWorker::loop() {
  while (waitForWork()) {
    addSubmitted();
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    finishCompleted();
    dropAbandoned();
    if (!running_.empty()) curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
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
    fresh.swap(submitted_);
  }
  for (auto& t : fresh) {
    if (t->abandoned() || !t->prepare()) continue;
    if (curl_multi_add_handle(multi_, t->handle()) != CURLM_OK) {
      t->finish(CURLE_FAILED_INIT);
      continue;
    }
    running_.push_back(std::move(t));
  }
}

void TransferWorker::finishCompleted() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg == CURLMSG_DONE) remove(msg->easy_handle, msg->data.result);
  }
}

void TransferWorker::dropAbandoned() {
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
  curl_multi_remove_handle(multi_, handle);
  if (!(*it)->abandoned()) (*it)->finish(code);
  running_.erase(it);
}

}  // namespace platform::network
