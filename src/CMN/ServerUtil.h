#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CMN/KPUtil/Files.h"
#include "platform/json/Json.h"
#include "platform/net/Network.h"

// The app's client of the makers' servers: the remote server (usage events, error reports, version
// check, push registration, the marketing message) and the content servers, tried in turn, from
// which files are fetched through one prioritised download queue. Every request is an HTTP GET on
// the platform's network service; every answer comes back on the loop. A server without an address
// in the build settings (or the run's --services) is never called: its requests fail as they would
// without a network.
namespace CMN::ServerUtil {

// The prefix of the local names of the marketing message's pictures.
inline constexpr const char* kImageFilePrefix = "MarketingImages_";

// Base addresses; empty when the build names no such server.
std::string getRemoteServerURL();
std::string getContentServerURL();
std::string getOverlayMessageServerURL();  // remote + "/overlaymessage"
std::string getImageServerURL();           // remote + "/public/marketingImages/"
// kAppMarket, else the first market flag that is set; empty when none is.
std::string getStoreName();

struct LatestVersion {
  platform::json::Value latestVersion;
  platform::json::Value versionInfo;
};
// None when the server did not answer a success; not called at all on a network error.
void checkLatestVersion(std::function<void(std::optional<LatestVersion>)> callback);
void logUsage(const std::string& eventName, const std::vector<std::string>& tags = {});
void registerDevicePushMsg(const std::string& registrationID, std::function<void(bool)> callback = {});
// Fetches "/" + path from the content server; none on any failure. The callback slot is shared: an
// answer goes to the callback of the latest call.
void getJSONFile(const std::string& path, std::function<void(std::optional<platform::json::Value>)> callback);
// Sends one error record; no answer is awaited. Its own failures are debug lines, never another report.
void logErrorMessage(const std::string& message, const std::string& stackTrace);

// 1 on Android, 7 elsewhere.
int getMaxConcurrentFileDownloads();

// Receives the transfer's events ("began" and "progress" only when asked for) and the entry's folder
// as it was queued. The event of a transfer that wrote no file (a network error, or an answer other
// than 2xx) has isError set.
using DownloadCallback = std::function<void(const platform::network::NetworkEvent&, const KPUtil::FileDir&)>;
struct DownloadOptions {
  std::optional<std::string> localFileName;  // default: the file's own name
  std::optional<KPUtil::FileDir> assetDir;   // default: the documents folder
  bool wantProgressEvent = false;
};
// Queues the download of "/assets/" + file from the content server. False when that file is already
// in the queue, or when the file or local name is not one safe file name.
bool addToDownloadQueue(const std::string& file, double priority, DownloadCallback callback = {},
                        const DownloadOptions& options = {});

// The queue as it stands: running transfers first, then the waiting ones in the order they will start.
struct QueuedDownload {
  std::string id;
  double priority = 0;
  std::string status;  // "queued" or "downloading"
  int velContentServerIdx = 0;
};
std::vector<QueuedDownload> downloadQueue();

// The file name a download address names: its last path segment, or else its "assetID" query value,
// when that looks like a file name with an extension of three or four characters.
std::optional<std::string> parseURLParamsForDownloadAssetID(const std::string& url);

}  // namespace CMN::ServerUtil
