#pragma once
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/async/LoopChannel.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/Network.h"

namespace platform::network {

// What the worker sends to the loop: the listener's event, and for a failure the reason to log.
struct TransferReport {
  NetworkEvent event;
  std::string failure;
};
using TransferChannel = LoopChannel<TransferReport>;

struct TransferSpec {
  std::string url;
  std::string method;
  RequestParams params;
  bool isDownload = false;
  std::string target;  // the file a download writes; empty when there is nowhere to write
  double connectTimeoutMs = 30000;
  double stallTimeoutMs = 60000;
};

// One HTTP exchange on the worker thread: the curl handle, the body or the file being written, and the
// events it sends.
class Transfer {
 public:
  Transfer(TransferSpec spec, std::shared_ptr<TransferChannel> channel);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Sets the handle up; when that fails the transfer has already sent its last event.
  bool prepare();
  // Sends the last event for a transfer that curl has finished with `code`.
  void finish(CURLcode code);
  // Sends the last event, an error, for a transfer that ends before it ran.
  void fail(const std::string& failure);
  bool abandoned() const { return channel_->abandoned(); }
  CURL* handle() const { return easy_; }

 private:
  static size_t onData(char* data, size_t size, size_t count, void* self);
  static int onProgress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent);
  bool stalled(std::int64_t moved);
  bool receive(const char* data, size_t size);
  bool openFile();
  void discardFile();
  bool keepFile();
  void setMethod();
  void setHeaders();
  NetworkEvent event(const char* phase) const;

  TransferSpec spec_;
  std::shared_ptr<TransferChannel> channel_;
  const CurlLibrary* curl_ = curlLibrary();  // before easy_, which it makes
  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::string body_;
  std::FILE* file_ = nullptr;
  std::string tempPath_;
  std::int64_t bytes_ = 0;
  bool began_ = false;
  std::chrono::steady_clock::time_point lastProgress_{};
  std::int64_t lastMoved_ = -1;
  std::chrono::steady_clock::time_point lastMove_{};
  bool stalled_ = false;
};

}  // namespace platform::network
