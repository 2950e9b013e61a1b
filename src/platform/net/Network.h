#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/LoopChannel.h"
#include "platform/system/FileSystem.h"

namespace platform::network {

struct RequestParams {
  std::map<std::string, std::string> headers;
  std::string body;
  bool progress = false;          // also deliver the "began" and "progress" events
  std::optional<double> timeout;  // milliseconds for the whole transfer; none waits while data flows
};

struct NetworkEvent {
  std::string phase;     // "began", "progress" or "ended"
  bool isError = false;  // the transfer failed: refused, reset, name not found, cut short, timed out
  int status = -1;       // HTTP status of the final answer; -1 while none has arrived
  std::string response;  // the body; for a download, the path of the written file
  std::string url;       // as requested, before any redirect
  std::int64_t bytesTransferred = 0;
  std::int64_t bytesEstimated = 0;  // the announced length, or bytesTransferred when none was announced
};

using Listener = std::function<void(const NetworkEvent&)>;

// How the current runtime goes online. Every transfer has both timeouts; a hang ends as an error.
struct Settings {
  bool offline = false;  // every transfer ends at once as an error and nothing leaves the machine
  double connectTimeoutMs = 30000;
  double stallTimeoutMs = 60000;  // no byte sent or received for this long
};
// For the current runtime, from its next transfer on.
void configure(const Settings& settings);
const Settings& settings();

// Both answer on later turns of the current runtime's loop, never inside the call. An HTTP error
// status is an answer, not an error. The listener may be guarded by its owner.
JobHandle request(const std::string& url, const std::string& method, Listener listener,
                  RequestParams params = {});
// Writes the body to fileName in dir, but only after a complete transfer with a 2xx status; a
// transfer that fails or answers otherwise leaves no file and an older file as it was.
JobHandle download(const std::string& url, const std::string& method, Listener listener, RequestParams params,
                   const std::string& fileName, Directory dir = Directory::documents);
// The transfer stops and its listener is never called again.
void cancel(const JobHandle& handle);
// Blocks until every transfer started has ended or been dropped and sent its last event, or until
// limit has passed; false on the limit. Listeners still run on later turns of the loop.
bool waitUntilIdle(std::chrono::milliseconds limit);

// Percent-encoding of a query value: letters, digits and "-._~" stay, every other byte becomes %XX.
std::string urlEncode(std::string_view text);

}  // namespace platform::network
