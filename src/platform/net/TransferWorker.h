#pragma once
#include <curl/curl.h>

#include <condition_variable>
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

 private:
  void loop();
  bool waitForWork();
  void addSubmitted();
  void finishCompleted();
  void dropAbandoned();
  void remove(CURL* handle, CURLcode code);

  const CurlLibrary& curl_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::unique_ptr<Transfer>> submitted_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Transfer>> running_;  // worker thread only
  std::thread thread_;
};

// Only once curlLibrary() has opened the library.
TransferWorker& transferWorker();

}  // namespace platform::network
