/*
 * Fetches files and JSON from the content server, whose address is looked up anew for every
 * request. A download's name stays in a shared set from its start until its "ended" event, which
 * is what turns away a second request for the same file. JSON requests are not tracked in that set
 * and report every failure as an empty value.
 */
#include "CMN/ContentDownloads.h"

#include <set>

#include "CMN/BuildSettings.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SafeName.h"
#include "platform/core/Runtime.h"
#include "platform/services/RuntimeLocal.h"

namespace CMN::ContentDownloads {
namespace {

std::set<std::string>& running() {
  static platform::RuntimeLocal<std::set<std::string>> local(
      [](platform::Runtime&) { return std::make_unique<std::set<std::string>>(); });
  return local.get();
}

platform::Directory writtenDir(const KPUtil::FileDir& dir) {
  const auto* folder = std::get_if<platform::Directory>(&dir);
  return folder ? *folder : platform::Directory::caches;
}

}  // namespace

std::optional<std::string> contentServerURL() {
  if (const auto& debug = globals().kDebugVELContentServer) return *debug;
  return buildSetting("/servers/content/0");
}

bool addToDownloadQueue(const std::string& file, int, DownloadCallback callback, DownloadOptions options) {
  const auto server = contentServerURL();
  // The insert comes last, so a request refused for its server or name leaves no mark that would
  // block a later one.
  if (!server || !KPUtil::isSafeFileName(file) || !running().insert(file).second) return false;
  const std::string localName = options.localFileName.value_or(file);
  auto dir = options.assetDir;
  platform::network::download(
      *server + "/assets/" + file, "GET",
      [file, dir, callback = std::move(callback)](const platform::network::NetworkEvent& event) {
        // Erased before the callback runs, so the callback can ask for the same file again. The
        // callback gets the directory requested, even where writtenDir() chose caches.
        if (event.phase == "ended") running().erase(file);
        if (callback) callback(event, dir);
      },
      {.progress = options.wantProgressEvent}, localName, writtenDir(options.assetDir));
  return true;
}

std::optional<std::string> parseURLParamsForDownloadAssetID(const std::string& url) {
  // Without a slash, rfind() gives npos and adding 1 wraps to 0, so the whole text is the name.
  // "a/b/pic.png" gives "pic.png", while "a/get?id=3" gives none.
  const std::string name = url.substr(url.rfind('/') + 1);
  if (!KPUtil::isSafeFileName(name) || name.find_first_of("?=") != std::string::npos) return std::nullopt;
  return name;
}

void getJSONFile(const std::string& path,
                 std::function<void(std::optional<platform::json::Value>)> callback) {
  const auto server = contentServerURL();
  if (!server) {
    // Here the callback runs before getJSONFile() returns; otherwise it runs from the network
    // event. It is called unchecked, so it must not be empty.
    callback(std::nullopt);
    return;
  }
  platform::network::request(*server + "/" + path, "GET",
                             [callback = std::move(callback)](const platform::network::NetworkEvent& event) {
                               if (event.isError || event.status >= 400) {
                                 KPUtil::logDebug("contentDownloads.getJSONFile: Network Error");
                                 callback(std::nullopt);
                                 return;
                               }
                               auto value = platform::json::decode(event.response);
                               if (!value)
                                 KPUtil::logError("contentDownloads.getJSONFile: Bad JSON returned");
                               callback(std::move(value));
                             });
}

}  // namespace CMN::ContentDownloads
