/*
 * Supplies cross-promotion data from the caches folder and keeps it up to date. getXPromo answers
 * from the cached JSON at once and then asks the server for a newer version, whose download serves
 * later calls; with no valid cache, the caller waits for the download. A download fetches the JSON
 * under a "-new" name, then the image archive, unpacks it, and only then renames the JSON into
 * place. Every end of a download passes through finish, which frees the shared state for the next
 * one.
 */
#include "CMN/XPromoAssetManager.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SafeFileName.h"
#include "CMN/KPUtil/UnzipInto.h"
#include "CMN/ServerUtil.h"
#include "CMN/XPromoData.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/display/DisplayMetrics.h"

namespace CMN::XPromoAssetManager {
namespace {

using platform::Directory;
using platform::json::Value;
using platform::network::NetworkEvent;

constexpr int kDownloadPriority = 4;
// Content scale below which a screen counts as high-resolution (more than 1.5 pixels per unit).
constexpr double kHDContentScale = 0.667;
// 4 MiB, the size limit given when a JSON file is read from the caches folder.
constexpr std::size_t kMaxXPromoFileBytes = 4 << 20;

// There is room for one waiting callback: a later getXPromo replaces an earlier one, which then
// gets no answer.
struct State {
  XPromoCallback callback;
  bool downloading = false;
};

State& state() {
  static platform::RuntimeLocal<State> local([](platform::Runtime&) { return std::make_unique<State>(); });
  return local.get();
}

std::string appIDText() {
  return globals().kAppID ? toText(*globals().kAppID) : "";
}

std::string cachesPath(const std::string& name) {
  return *platform::Runtime::current().files().pathForFile(name, Directory::caches);
}

// None stands for a file that cannot be read as well as for one without valid data. The same check
// serves the installed file and a fresh "-new" one.
std::optional<Value> readCached(const std::string& name) {
  const auto read =
      KPUtil::readFile(name, Directory::caches, {.followLinks = false, .maxBytes = kMaxXPromoFileBytes});
  if (!read.text) return std::nullopt;
  return XPromoData::read(*read.text, appIDText());
}

void finish(std::optional<Value> result) {
  State& s = state();
  s.downloading = false;
  // The flag is cleared and the callback taken out before the call, so the callback can call
  // getXPromo again and start another download. With no callback waiting, the result is dropped.
  if (auto callback = std::exchange(s.callback, nullptr)) callback(std::move(result));
}

bool transferFailed(const NetworkEvent& event) {
  // An HTTP error such as 404 can arrive without a network error, and its body must not be taken
  // for the requested file.
  return event.isError || event.status >= 400;
}

std::optional<std::string> imageArchiveOf(const Value& data) {
  // A display scale of 2 gives 0.5, below the limit, and picks the HD archive; a scale of 1 gives
  // 1 and picks the normal one.
  const double contentScale = 1 / platform::Runtime::current().display().scale();
  const char* key = contentScale < kHDContentScale ? "imageZipFileHD" : "imageZipFile";
  const auto it = data.find(key);
  if (it == data.end() || !it->is_string()) return std::nullopt;
  const std::string name = it->get<std::string>();
  // The name comes out of downloaded data and becomes a file name in the caches folder, so it is
  // checked before use.
  if (KPUtil::isSafeFileName(name)) return name;
  KPUtil::logError("XPromoAssetManager: refused the image archive name " + name);
  return std::nullopt;
}

// Runs after the images are unpacked, so a new JSON file does not take effect ahead of its
// pictures. If the rename fails, the caller gets none.
void installNewFile(const std::string& fileName, const std::string& archive) {
  if (!platform::files::renameOver(cachesPath(fileName + "-new"), cachesPath(fileName))) {
    KPUtil::logError("XPromoAssetManager.unZipListener: JSON file not renamed");
    finish(std::nullopt);
    return;
  }
  // A leftover archive costs only space, so this failure is logged and the installation still
  // counts.
  if (!platform::files::remove(cachesPath(archive))) {
    KPUtil::logError("XPromoAssetManager.unZipListener: failed to remove zip file: " + archive);
  }
  // Read back from the installed file, so the caller gets what later calls will find in the cache.
  finish(readCached(fileName));
}

void imageArchiveDownloaded(const std::string& fileName, const std::string& archive,
                            const NetworkEvent& event) {
  // Events before "ended" are passed over; the file is not complete until then.
  if (event.phase != "ended") return;
  if (transferFailed(event) || !platform::files::exists(cachesPath(archive))) {
    KPUtil::logDebug(event.isError ? "XPromoAssetManager.imageZipFileDownloadResponse: Network Error"
                                   : "XPromoAssetManager.imageZipFileDownloadResponse: Download failed");
    finish(std::nullopt);
    return;
  }
  const std::string caches = platform::Runtime::current().files().root(Directory::caches);
  KPUtil::unzipInto(archive, Directory::caches, caches, [fileName, archive](bool ok, const auto&) {
    if (!ok) {
      KPUtil::logDebug("XPromoAssetManager.unZipListener: Error");
      finish(std::nullopt);
      return;
    }
    installNewFile(fileName, archive);
  });
}

void jsonFileDownloaded(const std::string& fileName, const NetworkEvent& event) {
  if (event.phase != "ended") return;
  // The new JSON is checked under its temporary name, so a bad download leaves the installed file
  // alone.
  const auto data = transferFailed(event) ? std::nullopt : readCached(fileName + "-new");
  if (!data) {
    KPUtil::logDebug("XPromoAssetManager.jsonFileDownloadResponse: Error");
    finish(std::nullopt);
    return;
  }
  const auto archive = imageArchiveOf(*data);
  // Without an acceptable archive name, or if the queue refuses it, the new JSON is not installed
  // and the attempt ends with none.
  const bool queued =
      archive && ServerUtil::addToDownloadQueue(
                     *archive, kDownloadPriority,
                     [fileName, name = *archive](const NetworkEvent& e, const KPUtil::FileDir&) {
                       imageArchiveDownloaded(fileName, name, e);
                     },
                     {.assetDir = Directory::caches});
  if (!queued) finish(std::nullopt);
}

void downloadNewXPromoContent(const std::string& fileName) {
  State& s = state();
  // A caller arriving during a download is not lost: getXPromo has already stored its callback,
  // and the running download's finish will call it.
  if (s.downloading) return;
  s.downloading = true;
  const bool queued = ServerUtil::addToDownloadQueue(
      fileName, kDownloadPriority,
      [fileName](const NetworkEvent& event, const KPUtil::FileDir&) { jsonFileDownloaded(fileName, event); },
      {.localFileName = fileName + "-new", .assetDir = Directory::caches});
  // No event will follow a refused request. Without this call downloading would stay true and
  // block later downloads.
  if (!queued) finish(std::nullopt);
}

// Accepts a number or numeric text, so 2.5 and "2.5" are equal. A missing or unreadable version
// counts as 0.
double versionOf(const Value& data) {
  const auto it = data.find("version");
  if (it == data.end()) return 0;
  if (it->is_number()) return it->get<double>();
  if (!it->is_string()) return 0;
  try {
    return std::stod(it->get<std::string>());
  } catch (...) {
    return 0;
  }
}

void checkLatestJSON(const std::string& fileName, double cachedVersion) {
  ServerUtil::getJSONFile("assets/" + fileName, [fileName, cachedVersion](std::optional<Value> latest) {
    // An equal version is not fetched again. A failed check changes nothing, since the caller
    // already has the cached data.
    if (latest && latest->is_object() && versionOf(*latest) > cachedVersion)
      downloadNewXPromoContent(fileName);
  });
}

}  // namespace

std::optional<std::string> getDefaultXPromoFilename() {
  const std::string market = globals().kAppMarket.value_or("");
  if (market == "Apple") return "XPromo_iOSAppStore.json";
  if (market == "Google") return "XPromo_GooglePlayMarket.json";
  if (market == "Amazon") return "XPromo_AmazonMarket.json";
  KPUtil::logError("XPromoAssetManager.getDefaultXPromoFilename() no file available for market " + market);
  return std::nullopt;
}

// Lists the same markets as getDefaultXPromoFilename, but answers without logging an error for the
// others.
bool isXPromoAvailableForMarket() {
  const std::string market = globals().kAppMarket.value_or("");
  return market == "Apple" || market == "Google" || market == "Amazon";
}

void getXPromo(const XPromoCallback& callback, const GetXPromoOptions& options) {
  if (!callback) {
    KPUtil::logError("XPromoAssetManager.getXPromo() need a callback function");
    return;
  }
  state().callback = callback;
  auto fileName = options.jsonFilename ? options.jsonFilename : getDefaultXPromoFilename();
  // A refused file name is treated like a market without a file, so the callback still gets its
  // answer.
  if (fileName && !KPUtil::isSafeFileName(*fileName)) fileName.reset();
  if (!fileName) {
    KPUtil::logError(
        "serverUtil.getXPromo() no cross-promo found. Maybe in a market with no cross-promotions defined?");
    // Cleared before the call, so that a request made from inside the callback keeps its own
    // stored callback.
    state().callback = nullptr;
    callback(std::nullopt);
    return;
  }
  if (auto cached = readCached(*fileName)) {
    state().callback = nullptr;
    // Read before cached is moved into the callback, which leaves no usable value behind.
    const double version = versionOf(*cached);
    callback(std::move(cached));
    checkLatestJSON(*fileName, version);
    return;
  }
  KPUtil::logDebug("XPromoAssetManager.getXPromo(): No valid data");
  downloadNewXPromoContent(*fileName);
}

// A running download is not stopped: it still fills the cache, and its result goes to no one
// unless a new callback is stored meanwhile.
void clearGetXPromoCallbackFxn() {
  state().callback = nullptr;
}

}  // namespace CMN::XPromoAssetManager
