/*
 * Turns requests and downloads into Transfer objects and routes their reports back to the caller's
 * listener. Both entry points fill a TransferSpec and meet in start(), which applies the runtime's
 * settings, connects the listener to a channel and gives the transfer to the shared worker.
 * Failures that are known early, such as being offline or having no libcurl, travel through the
 * same channel, so a listener sees them in the same form as any other ended transfer.
 */
#include "platform/net/Network.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/Transfer.h"
#include "platform/net/TransferWorker.h"

namespace platform::network {
namespace {

// Addresses may carry keys in their path or query, so only the host is ever logged.
std::string hostOf(const std::string& url) {
  // This stays the answer when libcurl is absent or the address does not parse, so the log line
  // still reads sensibly.
  std::string host = "unknown host";
  const CurlLibrary* curl = curlLibrary();
  if (!curl) return host;
  CURLU* parsed = curl->url();
  char* part = nullptr;
  if (parsed && curl->urlSet(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl->urlGet(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
  }
  // Both calls accept null, so the paths where parsing failed or no host was found need no
  // branches of their own.
  curl->free(part);
  curl->urlCleanup(parsed);
  return host;
}

RuntimeLocal<Settings>& settingsSlot() {
  static RuntimeLocal<Settings> local([](Runtime&) { return std::make_unique<Settings>(); });
  return local;
}

// Offline, nothing is opened: not even libcurl, nor its parser for the host to log.
void endOffline(TransferChannel& channel, const std::string& url) {
  NetworkEvent event;
  event.phase = "ended";
  event.isError = true;
  event.url = url;
  // The reason travels beside the event and goes to the log only; the listener sees just isError.
  // The true marks this as the channel's last report.
  channel.send({std::move(event), "offline, nothing sent"}, true);
}

JobHandle start(TransferSpec spec, Listener listener) {
  const Settings& current = settings();
  auto channel = std::make_shared<TransferChannel>();
  // The host is worked out now because the deliver closure keeps only this string, not the
  // address. Offline it stays empty, which also avoids the call that would load libcurl.
  const std::string host = current.offline ? "" : hostOf(spec.url) + ": ";
  auto deliver = [host, listener = std::move(listener)](const TransferReport& report) {
    if (report.event.isError) logLine("network: " + host + report.failure);
    if (listener) listener(report.event);
  };
  // Listening begins before anything can send, so even a transfer that fails at once reports to a
  // connected channel.
  JobHandle handle = listenOnLoop<TransferReport>(Runtime::current(), channel, std::move(deliver));
  if (current.offline) {
    endOffline(*channel, spec.url);
    return handle;
  }
  // The limits are copied into the spec, so a later configure() leaves transfers already started
  // as they are.
  spec.connectTimeoutMs = current.connectTimeoutMs;
  spec.stallTimeoutMs = current.stallTimeoutMs;
  auto transfer = std::make_unique<Transfer>(std::move(spec), std::move(channel));
  // Without the library the Transfer has a null handle. fail() copes with that and sends the last
  // event from this thread, and the worker, which needs the library, is never created.
  if (curlLibrary())
    transferWorker().submit(std::move(transfer));
  else
    transfer->fail("cannot go online without libcurl");
  return handle;
}

}  // namespace

JobHandle request(const std::string& url, const std::string& method, Listener listener,
                  RequestParams params) {
  return start({.url = url, .method = method, .params = std::move(params)}, std::move(listener));
}

JobHandle download(const std::string& url, const std::string& method, Listener listener, RequestParams params,
                   const std::string& fileName, Directory dir) {
  TransferSpec spec{.url = url, .method = method, .params = std::move(params), .isDownload = true};
  // The resource directory and an empty name leave target empty. openFile() refuses an empty
  // target, so the download ends with an error event before any connection is made.
  if (dir != Directory::resource && !fileName.empty()) {
    spec.target = Runtime::current().files().pathForFile(fileName, dir).value_or("");
  }
  return start(std::move(spec), std::move(listener));
}

void configure(const Settings& settings) {
  settingsSlot().get() = settings;
}

const Settings& settings() {
  return settingsSlot().get();
}

void cancel(const JobHandle& handle) {
  handle.cancel();
}

bool waitUntilIdle(std::chrono::milliseconds limit) {
  // Without libcurl nothing was ever submitted, so there is nothing to wait for.
  return !curlLibrary() || transferWorker().waitUntilIdle(limit);
}

std::string urlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The bytes must be unsigned: as a negative char, a byte above 0x7F would make c >> 4 a negative
  // index into kHex. Byte 0xC3 gives index 12 and then 3, so "%C3"; a space, 0x20, becomes "%20".
  for (const unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform::network
