/*
 * Carries one HTTP exchange from its spec to its final event. prepare() sets up the easy handle,
 * after which curl calls onData and onProgress with this object's address, so the object must stay
 * where it is until the handle is done. Body bytes collect in memory or, for a download, in a
 * temporary file that replaces the target only on success. finish() turns curl's result into the
 * last event, and fail() is the common path for errors, which removes the temporary file first.
 */
#include "platform/net/Transfer.h"

#include <algorithm>
#include <atomic>

#include "platform/system/FileSystem.h"

namespace platform::network {
namespace {

constexpr long kMaxRedirects = 5;
// Bodies are held in memory; a server that sends without end must not exhaust it.
constexpr std::size_t kMaxBodyBytes = 64u << 20;
// At most one "progress" event per 30 ms, about 33 a second, however small the chunks that arrive.
constexpr auto kProgressInterval = std::chrono::milliseconds(30);

// The counter keeps two downloads to the same target apart: the third path made in a process ends
// in ".3.download". Staying beside the target keeps the later rename within one directory.
std::string tempPathFor(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + "." + std::to_string(++counter) + ".download";
}

bool isSuccess(long status) {
  return status >= 200 && status < 300;
}

}  // namespace

Transfer::Transfer(TransferSpec spec, std::shared_ptr<TransferChannel> channel)
    : spec_(std::move(spec)), channel_(std::move(channel)), easy_(curl_ ? curl_->easyInit() : nullptr) {}

// The easy handle goes before the header list because curl does not copy the list and may refer to
// it until cleanup. discardFile() removes the temporary file of a transfer dropped halfway and
// does nothing after keepFile() has succeeded.
Transfer::~Transfer() {
  discardFile();
  if (easy_) curl_->easyCleanup(easy_);
  if (headers_) curl_->slistFreeAll(headers_);
}

bool Transfer::prepare() {
  if (!easy_) {
    fail("cannot start a transfer");
    return false;
  }
  if (spec_.isDownload && !openFile()) {
    fail("cannot write the file");
    return false;
  }
  curl_->easySetopt(easy_, CURLOPT_URL, spec_.url.c_str());
  curl_->easySetopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects have their own limit, so an answer cannot lead the transfer on to another scheme
  // such as file.
  curl_->easySetopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_->easySetopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_->easySetopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_->easySetopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_->easySetopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its timeouts, which would not suit a process with several
  // threads.
  curl_->easySetopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_->easySetopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::onData);
  curl_->easySetopt(easy_, CURLOPT_WRITEDATA, this);
  // At least 1 ms, because curl reads 0 as a request for its default limit. The same holds for the
  // overall timeout below, where 0 would mean no limit.
  curl_->easySetopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                    static_cast<long>(std::max(1.0, spec_.connectTimeoutMs)));
  // curl's own stall limit counts in whole seconds; the progress callback counts milliseconds.
  curl_->easySetopt(easy_, CURLOPT_NOPROGRESS, 0L);
  curl_->easySetopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
  curl_->easySetopt(easy_, CURLOPT_XFERINFODATA, this);
  if (spec_.params.timeout && *spec_.params.timeout > 0)
    curl_->easySetopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, *spec_.params.timeout)));
  setMethod();
  setHeaders();
  return true;
}

void Transfer::setMethod() {
  const std::string method = spec_.method.empty() ? "GET" : spec_.method;
  if (method == "GET") {
    curl_->easySetopt(easy_, CURLOPT_HTTPGET, 1L);
    return;
  }
  if (method == "HEAD") {
    curl_->easySetopt(easy_, CURLOPT_NOBODY, 1L);
    return;
  }
  // curl copies this string, so the local method may go out of scope. The body set below is
  // different: curl keeps only the pointer, which stays valid because spec_ lives as long as the
  // handle.
  if (method != "POST") curl_->easySetopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str());
  const std::string& body = spec_.params.body;
  // The explicit size lets the body contain zero bytes; without it curl would measure the body
  // with strlen.
  curl_->easySetopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_->easySetopt(easy_, CURLOPT_POSTFIELDS, body.data());
}

void Transfer::setHeaders() {
  // curl would otherwise wait for a "100 Continue" before larger bodies, which many servers never send.
  headers_ = curl_->slistAppend(headers_, "Expect:");
  for (const auto& [name, value] : spec_.params.headers) {
    // "Name;" is how curl sends a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    headers_ = curl_->slistAppend(headers_, line.c_str());
  }
  curl_->easySetopt(easy_, CURLOPT_HTTPHEADER, headers_);
}

size_t Transfer::onData(char* data, size_t size, size_t count, void* self) {
  const size_t n = size * count;
  // Any count other than n makes curl end the transfer with a write error, which is how a full
  // disk, an oversized body or a cancelled transfer stops it.
  return static_cast<Transfer*>(self)->receive(data, n) ? n : 0;
}

int Transfer::onProgress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto* transfer = static_cast<Transfer*>(self);
  // A result of 1 makes curl abort the transfer. Sent and received bytes are added up, so a slow
  // upload counts as movement as much as a download does.
  return transfer->abandoned() || transfer->stalled(received + sent) ? 1 : 0;
}

bool Transfer::stalled(std::int64_t moved) {
  const auto now = std::chrono::steady_clock::now();
  // lastMoved_ starts at -1, so the first call counts as movement even at 0 bytes and starts the
  // clock there. With a limit of 60000 ms, a total that stays at 500 bytes trips the check once 60
  // seconds have passed since it reached 500.
  if (moved != lastMoved_) {
    lastMoved_ = moved;
    lastMove_ = now;
    return false;
  }
  stalled_ = now - lastMove_ >= std::chrono::duration<double, std::milli>(spec_.stallTimeoutMs);
  return stalled_;
}

bool Transfer::receive(const char* data, size_t size) {
  if (abandoned()) return false;
  if (file_) {
    if (std::fwrite(data, 1, size, file_) != size) return false;
  } else {
    // Tested before appending, so body_ never grows beyond the limit. Downloads go to the file and
    // are not bound by it.
    if (body_.size() + size > kMaxBodyBytes) return false;
    body_.append(data, size);
  }
  bytes_ += static_cast<std::int64_t>(size);
  if (!spec_.params.progress) return true;
  if (!began_) {
    began_ = true;
    channel_->send({event("began"), {}});
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - lastProgress_ >= kProgressInterval) {
    lastProgress_ = now;
    channel_->send({event("progress"), {}});
  }
  return true;
}

NetworkEvent Transfer::event(const char* phase) const {
  NetworkEvent e;
  e.phase = phase;
  e.url = spec_.url;
  long status = 0;
  if (easy_) curl_->easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  e.status = status > 0 ? static_cast<int>(status) : -1;
  e.bytesTransferred = bytes_;
  curl_off_t announced = -1;
  if (easy_) curl_->easyGetinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  // curl reports -1 when no length was announced. With 500 bytes received, an announced 2000 gives
  // 2000, while -1 gives 500, so the estimate is never below what has arrived.
  e.bytesEstimated = std::max<std::int64_t>(bytes_, announced);
  return e;
}

// Also works when there is no easy handle: event() then leaves the status at -1. The temporary
// file is removed before the event is sent, so it is gone by the time the listener runs.
void Transfer::fail(const std::string& failure) {
  discardFile();
  NetworkEvent e = event("ended");
  e.isError = true;
  channel_->send({std::move(e), failure}, true);
}

void Transfer::finish(CURLcode code) {
  // Checked before the code, because a stall reaches curl as a callback abort and its generic text
  // would hide the real reason.
  if (stalled_) {
    fail("stalled: no data for " + std::to_string(static_cast<long>(spec_.stallTimeoutMs)) + " ms");
    return;
  }
  if (code != CURLE_OK) {
    fail(curl_->easyStrerror(code));
    return;
  }
  NetworkEvent e = event("ended");
  // An answer without a body never reaches receive(), so "began" is sent here to keep it ahead of
  // "ended".
  if (spec_.params.progress && !began_) channel_->send({event("began"), {}});
  if (!spec_.isDownload) {
    e.response = std::move(body_);
  } else if (!isSuccess(e.status)) {
    // A status such as 404 is a completed answer: isError stays false, response stays empty and
    // the target is not touched.
    discardFile();
  } else if (keepFile()) {
    e.response = spec_.target;
  } else {
    fail("cannot write the file");
    return;
  }
  channel_->send({std::move(e), {}}, true);
}

bool Transfer::openFile() {
  if (spec_.target.empty()) return false;
  tempPath_ = tempPathFor(spec_.target);
  file_ = std::fopen(tempPath_.c_str(), "wb");
  return file_ != nullptr;
}

void Transfer::discardFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!tempPath_.empty()) files::remove(tempPath_);
  tempPath_.clear();
}

bool Transfer::keepFile() {
  // Closing flushes the last buffered bytes, so a full disk may only show here. file_ is cleared
  // whatever the result, since a FILE must not be closed twice.
  const bool written = std::fclose(file_) == 0;
  file_ = nullptr;
  // On failure tempPath_ keeps its value, so the fail() that follows can delete the file. On
  // success it is cleared, and the destructor then has nothing to remove.
  if (!written || !files::renameOver(tempPath_, spec_.target)) return false;
  tempPath_.clear();
  return true;
}

}  // namespace platform::network
