// The content servers, their failover, and the download queue of ServerUtil.
#include <algorithm>
#include <filesystem>

#include "CMN/BuildSettings.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SafeFileName.h"
#include "CMN/KPUtil/SplitString.h"
#include "CMN/OutsideRequest.h"
#include "CMN/ServerUtil.h"
#include "CMN/ServerUtilState.h"
#include "CMN/UrlQuery.h"
#include "platform/core/Runtime.h"

namespace CMN::ServerUtil {
namespace {

using detail::Entry;
using detail::State;
using detail::state;
using platform::network::NetworkEvent;

// The settings are numbered from 0 and read until the first one that is absent, so a gap in the
// numbers hides the servers after it. The country is looked up once and then kept in the state.
std::vector<std::string> contentServers() {
  State& s = state();
  if (!s.country) s.country = KPUtil::getCurrentLanguageCode().country;
  const std::string list = *s.country == "CN" ? "/servers/chinaContent/" : "/servers/content/";
  std::vector<std::string> servers;
  while (const auto server = buildSetting(list + std::to_string(servers.size()))) servers.push_back(*server);
  return servers;
}

// The base address and the index it was taken from, after the wrap.
std::pair<std::string, int> contentServer() {
  if (globals().kDebugVELContentServer)
    return {*globals().kDebugVELContentServer, state().contentServerIndex};
  const auto servers = contentServers();
  // A reference, so the wrap is also stored. The index counts from 1: with two servers, a failure
  // on server 2 leaves 3, which becomes 1 here. Without servers the base address is empty.
  int& index = state().contentServerIndex;
  if (index > static_cast<int>(servers.size())) index = 1;
  return {servers.empty() ? "" : servers[index - 1], index};
}

// Looks up by serial rather than by file name, because the same file can be queued again once its
// entry has ended; a late event of the old download then misses the new entry. The pointer leads
// into the queue, so don't use it after the entry is erased.
Entry* entryWithSerial(std::uint64_t serial) {
  auto& queue = state().queue;
  const auto it =
      std::find_if(queue.begin(), queue.end(), [&](const Entry& e) { return e.serial == serial; });
  return it == queue.end() ? nullptr : &*it;
}

// Declared ahead because the response handler starts the next download, and starting a download
// passes that handler on.
void downloadNextItem();

void performFileDownloadResponse(std::uint64_t serial, NetworkEvent event) {
  Entry* entry = entryWithSerial(serial);
  if (!entry) {
    // Its entry has ended already: a second last event, or one that outlived it.
    KPUtil::logDebug("serverUtil.performFileDownloadResponse() can't retrieve downloadData for " +
                     hostAndPath(event.url));
    return;
  }
  if (event.phase != "ended") {
    if (entry->wantProgressEvent && entry->callbackFxn) entry->callbackFxn(event, entry->assetDir);
    return;
  }
  // Moved out before the erase, since the callback and the server index are still needed. The
  // callback runs last, when the entry has left the queue, so it may add the same file again.
  Entry ended = std::move(*entry);
  auto& queue = state().queue;
  queue.erase(std::find_if(queue.begin(), queue.end(), [&](const Entry& e) { return e.serial == serial; }));
  downloadNextItem();
  // An answer other than 2xx wrote no file: to the caller that is a failed download like any other.
  event.isError = !isSuccess(event);
  // Counted from the server this download used, not from the current index: when several downloads
  // from server 1 fail together, each sets 2 and no server is skipped.
  if (event.isError) state().contentServerIndex = ended.velContentServerIdx + 1;
  if (ended.callbackFxn) ended.callbackFxn(event, ended.assetDir);
}

void performFileDownload(Entry& entry) {
  platform::Directory dir = platform::Directory::caches;
  if (const auto* folder = std::get_if<platform::Directory>(&entry.assetDir)) {
    // Only the folder written to changes; entry.assetDir keeps the requested folder, and that is
    // what the callback receives.
    dir = *folder;
  } else {
    KPUtil::logDebug("serverUtil.performFileDownload() - redirecting SD Card dir to Cache dir for file: " +
                     entry.localFileName);
  }
  const auto [base, index] = contentServer();
  entry.velContentServerIdx = index;
  // The listener holds the serial, not the entry, which may have been moved or erased by the time
  // an event arrives.
  const std::uint64_t serial = entry.serial;
  sendDownload({.service = "content",
                .base = base,
                .path = "/assets/" + platform::network::urlEncode(entry.fileURL),
                .params = {.progress = entry.wantProgressEvent}},
               entry.localFileName, dir,
               [serial](const NetworkEvent& event) { performFileDownloadResponse(serial, event); });
}

void downloadNextItem() {
  auto& queue = state().queue;
  const int cap = getMaxConcurrentFileDownloads();
  KPUtil::logDebug("serverUtil.downloadNextItem() " + std::to_string(queue.size()) +
                   " items in the queue. Max concurrent " + std::to_string(cap));
  // The limit applies to positions in the queue, not to a count of running downloads. With a cap
  // of 7 and nine entries, the first seven run; when one is erased, the eighth moves into the
  // seventh place and starts.
  for (std::size_t i = 0; i < queue.size() && static_cast<int>(i) < cap; ++i) {
    if (queue[i].status != "queued") continue;
    // Marked before the request goes out, so that another pass over the queue does not start it
    // twice.
    queue[i].status = "downloading";
    performFileDownload(queue[i]);
  }
}

// A folder of its own below the documents folder, such as a story pack's; never the root itself.
bool isBelowDocuments(const std::string& folder) {
  // The closing slash keeps out a sibling folder whose name merely begins with that of the
  // documents folder.
  const std::string root = platform::Runtime::current().files().root(platform::Directory::documents) + "/";
  if (folder.size() <= root.size() || folder.compare(0, root.size(), root) != 0) return false;
  const std::filesystem::path rest(folder.substr(root.size()));
  // Any ".." part is refused, as it could lead out of the folder again. A trailing slash yields an
  // empty last part and is refused too.
  return std::none_of(rest.begin(), rest.end(), [](const std::filesystem::path& part) {
    return part.empty() || part == "." || part == "..";
  });
}

// Only the documents and caches folders, their own folders below the documents folder and the
// external files folder are written to.
bool isWritableDir(const KPUtil::FileDir& dir) {
  if (const auto* folder = std::get_if<platform::Directory>(&dir))
    return *folder == platform::Directory::documents || *folder == platform::Directory::caches;
  const std::string& folder = std::get<std::string>(dir);
  return globals().kAndroidExternalFilesDir == folder || isBelowDocuments(folder);
}

// File-like: longer than 4 characters, "." fourth- or fifth-last, none of "?", "/" and "=".
bool isFileLike(const std::string& text) {
  const std::size_t n = text.size();
  // The length test comes first so that n - 5 stays within the text. "a.png" and "ab.jpeg" pass,
  // ".png" is too short.
  return n > 4 && (text[n - 4] == '.' || text[n - 5] == '.') &&
         text.find_first_of("?/=") == std::string::npos;
}

}  // namespace

std::string getContentServerURL() {
  return contentServer().first;
}

bool addToDownloadQueue(const std::string& file, double priority, DownloadCallback callback,
                        const DownloadOptions& options) {
  auto& queue = state().queue;
  const auto same = std::find_if(queue.begin(), queue.end(), [&](const Entry& e) { return e.id == file; });
  // Matches waiting and running entries alike. The new callback is dropped, so the caller has only
  // the return value to go by.
  if (same != queue.end()) {
    KPUtil::logDebug("serverUtil.addToDownloadQueue() already has " + file + " in the queue position " +
                     std::to_string(same - queue.begin() + 1) + " can't add again");
    return false;
  }
  Entry entry{.serial = state().nextSerial++,
              .id = file,
              .priority = priority,
              .fileURL = file,
              .localFileName = options.localFileName.value_or(file),
              .callbackFxn = std::move(callback),
              .wantProgressEvent = options.wantProgressEvent,
              .assetDir = options.assetDir.value_or(platform::Directory::documents)};
  // Checked on the finished entry, so a local name that defaults to the file name is covered as
  // well. A refused entry never reaches the queue.
  if (!KPUtil::isSafeFileName(entry.fileURL) || !KPUtil::isSafeFileName(entry.localFileName)) {
    KPUtil::logError("serverUtil.addToDownloadQueue() refused a file name that is not one plain file name");
    return false;
  }
  if (!isWritableDir(entry.assetDir)) {
    KPUtil::logError("serverUtil.addToDownloadQueue() can't write into that folder: " + entry.localFileName);
    return false;
  }
  // Higher priorities come first and equal ones keep their order of arrival: with 5, 3 and 1
  // waiting, a new 3 goes between 3 and 1. Running entries are passed over, whatever their
  // priority.
  const auto before = std::find_if(queue.begin(), queue.end(), [&](const Entry& e) {
    return e.status == "queued" && e.priority < priority;
  });
  queue.insert(before, std::move(entry));
  downloadNextItem();
  return true;
}

std::vector<QueuedDownload> downloadQueue() {
  std::vector<QueuedDownload> out;
  for (const Entry& e : state().queue) out.push_back({e.id, e.priority, e.status, e.velContentServerIdx});
  return out;
}

// Tries the part after the last slash, then the assetID parameter: "packs/story.zip" and
// "get?assetID=story.zip" both give "story.zip".
std::optional<std::string> parseURLParamsForDownloadAssetID(const std::string& url) {
  if (url.size() <= 4) return std::nullopt;
  const std::string last = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
  if (isFileLike(last)) return last;
  const auto pieces = KPUtil::splitString(url, "?");
  if (pieces.size() < 2) return std::nullopt;
  std::optional<std::string> candidate;
  for (const auto& part : KPUtil::splitString(pieces[1], "&")) {
    const auto pair = KPUtil::splitString(part, "=");
    // No early exit, so the last of several assetID parameters counts.
    if (pair.size() >= 2 && pair[0] == "assetID") candidate = pair[1];
  }
  if (candidate && isFileLike(*candidate)) return candidate;
  return std::nullopt;
}

}  // namespace CMN::ServerUtil
