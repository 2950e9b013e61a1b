#pragma once
#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/Transfer.h"

namespace platform::network {

// The one thread that runs every HTTP transfer of the process, all at once on curl's multi interface.
// It sleeps while there is nothing to do and is joined when the process ends.
class TransferWorker {
 public:
  explicit TransferWorker(const CurlLibrary& curl);
  ~TransferWorker();
  TransferWorker(const TransferWorker&) = delete;
  TransferWorker& operator=(const TransferWorker&) = delete;

  // Any thread.
  void submit(std::unique_ptr<Transfer> transfer);
  // Any thread but the worker's: blocks until every submitted transfer has finished or been dropped
  // and its last event is on its channel, or until limit has passed; false on the limit.
  bool waitUntilIdle(std::chrono::milliseconds limit);

 private:
  void loop();
  bool waitForWork();
  void addSubmitted();
  void finishCompleted();
  void dropAbandoned();
  void remove(CURL* handle, CURLcode code);
  void done();

  const CurlLibrary& curl_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::size_t inFlight_ = 0;  // submitted and not yet finished or dropped
  std::vector<std::unique_ptr<Transfer>> submitted_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Transfer>> running_;  // worker thread only
  std::thread thread_;
};

// Only once curlLibrary() has opened the library.
TransferWorker& transferWorker();

}  // namespace platform::network
