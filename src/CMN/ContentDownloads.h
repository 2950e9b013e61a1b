#pragma once
#include <functional>
#include <optional>
#include <string>

#include "CMN/KPUtil/Files.h"
#include "platform/data/Json.h"
#include "platform/net/Network.h"

// The content servers' files as the asset and cross-promotion managers fetch them: JSON files and
// file downloads below the content server's assets folder. A thin layer on the platform's network
// service, one transfer per file at once.
namespace CMN::ContentDownloads {

struct DownloadOptions {
  std::optional<std::string> localFileName;  // default: the file's own name
  KPUtil::FileDir assetDir = platform::Directory::documents;
  bool wantProgressEvent = false;
};

// The transfer's events and the directory the download was asked for.
using DownloadCallback = std::function<void(const platform::network::NetworkEvent&, const KPUtil::FileDir&)>;

// The content server's base address: kDebugVELContentServer, else the build's first content server;
// none when neither is set.
std::optional<std::string> contentServerURL();

// Starts the download of "/assets/" + file into assetDir (a full folder path is written to the
// caches folder instead); false when that file is already being fetched, or there is no server.
bool addToDownloadQueue(const std::string& file, int priority, DownloadCallback callback,
                        DownloadOptions options = {});

// The file name that a download address ends in; none for anything else.
std::optional<std::string> parseURLParamsForDownloadAssetID(const std::string& url);

// Fetches the JSON file at "/" + path and hands over its decoded value, or none.
void getJSONFile(const std::string& path, std::function<void(std::optional<platform::json::Value>)> callback);

}  // namespace CMN::ContentDownloads
