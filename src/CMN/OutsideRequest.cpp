/*
 * Sends requests to outside services, or imitates a network failure when the service has no base
 * address. Both senders pass through announce() first, which writes the debug line or posts the
 * error, and they reach the network only if it returns true.
 */
#include "CMN/OutsideRequest.h"

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"

namespace CMN {
namespace {

// True when the request may go; otherwise the listener hears of the failure on a later turn.
bool announce(const OutsideRequest& request, const platform::network::Listener& listener) {
  if (!request.base.empty()) {
    KPUtil::logDebug("outside request: " + request.method + " " + request.service + " " +
                     (request.logPath.empty() ? request.path : request.logPath));
    return true;
  }
  // Posted, not called directly, so the listener never runs inside the caller's own call. The
  // lambda keeps a copy of the listener, as the sender's one is gone by then.
  platform::Runtime::current().post([listener] {
    platform::network::NetworkEvent event;
    event.phase = "ended";
    event.isError = true;
    if (listener) listener(event);
  });
  return false;
}

}  // namespace

void sendRequest(OutsideRequest request, platform::network::Listener listener) {
  if (!announce(request, listener)) return;
  // Only params is moved out of the request, so the address can be built from its other fields in
  // whatever order the arguments are evaluated.
  platform::network::request(request.base + request.path + request.query, request.method, std::move(listener),
                             std::move(request.params));
}

void sendDownload(OutsideRequest request, const std::string& fileName, platform::Directory dir,
                  platform::network::Listener listener) {
  if (!announce(request, listener)) return;
  platform::network::download(request.base + request.path + request.query, "GET", std::move(listener),
                              std::move(request.params), fileName, dir);
}

// Both tests count: an answer such as 404 fails on its status even when isError is false.
bool isSuccess(const platform::network::NetworkEvent& event) {
  return !event.isError && event.status >= 200 && event.status < 300;
}

}  // namespace CMN
