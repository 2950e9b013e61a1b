#pragma once
#include <string>

#include "platform/net/Network.h"

// How the kit's clients reach an outside service whose base address comes from the build settings.
namespace CMN {

struct OutsideRequest {
  std::string service;  // named in the debug line: "remote", "content", "kissMetricsTracking" ...
  std::string base;     // empty when the build names no server for it
  std::string path;
  std::string query;    // never logged: it carries identities and keys
  std::string logPath;  // what the debug line shows of the path, when the path itself holds an id
  std::string method = "GET";
  platform::network::RequestParams params;
};

// Sends the request, after the debug line "outside request: " method, service and path, so that a
// debug run shows the order in which requests leave. Without a base address nothing is sent, and the listener
// gets, on a later turn, the error a missing network gives: a service the build names no server for behaves
// as if it were out of reach.
void sendRequest(OutsideRequest request, platform::network::Listener listener);
// The same for a GET whose body is written into `fileName` in `dir`.
void sendDownload(OutsideRequest request, const std::string& fileName, platform::Directory dir,
                  platform::network::Listener listener);

// A transfer that completed with a 2xx answer.
bool isSuccess(const platform::network::NetworkEvent& event);

}  // namespace CMN
