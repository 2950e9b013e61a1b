#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CMN/ServerUtil.h"

// What the two halves of ServerUtil share: the state of one run and the way a request is sent.
namespace CMN::ServerUtil::detail {

struct Entry {
  std::uint64_t serial = 0;  // ties the transfer's events to this entry and no other
  std::string id;            // = fileURL
  double priority = 0;
  std::string status = "queued";
  std::string fileURL;
  std::string localFileName;
  DownloadCallback callbackFxn;
  bool wantProgressEvent = false;
  KPUtil::FileDir assetDir = platform::Directory::documents;
  int velContentServerIdx = 0;
};

// Lives with its runtime: a new launch starts at content server 1 with an empty queue.
struct State {
  std::optional<std::string> locale;
  std::optional<std::string> country;
  int contentServerIndex = 1;
  std::vector<Entry> queue;
  std::uint64_t nextSerial = 1;
  std::function<void(std::optional<LatestVersion>)> versionSlot;
  std::function<void(bool)> pushSlot;
  std::function<void(std::optional<platform::json::Value>)> jsonSlot;
  bool reportingError = false;
};
State& state();

using Headers = std::map<std::string, std::string>;
inline Headers noCacheHeaders() {
  return {{"Cache-Control", "no-cache"}};
}

// GETs base + rest; see sendRequest.
void send(const std::string& base, const std::string& rest, Headers headers,
          platform::network::Listener listener);

}  // namespace CMN::ServerUtil::detail
