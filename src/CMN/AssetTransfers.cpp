/*
 * Carries an archive from the transfer queue to its unpacked files. Queue events find their
 * archive in state().inFlight; progress is passed on to the download record, errors and bad hashes
 * lead to another attempt, and a verified archive is unpacked. The recorded asset state must be
 * "downloaded" before unzipFile is called, because unzipFile checks it. Each outcome is reported
 * through updateDownloadDataOnProgress under the download's id.
 */
#include "CMN/AssetDownloadState.h"
#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/UnzipInto.h"
#include "CMN/MetricUtil.h"
#include "CMN/ServerUtil.h"
#include "platform/core/Runtime.h"
#include "platform/data/Md5.h"
#include "platform/services/SystemServices.h"

namespace CMN::AssetManager::downloads {
namespace {

// The kind matters once the attempts run out: a network failure is reported as "noNetwork", which
// also cancels the queued records, while an invalid file fails only its own archive.
enum class Failure { network, invalidFile };

void retryDownload(const std::string& name, const KPUtil::FileDir& dir, Failure failure);
void downloaded(const std::string& name, const InFlightFile& file, const KPUtil::FileDir& dir);

bool isDocuments(const KPUtil::FileDir& dir) {
  // A folder given as a path string is never taken for documents, even if it names the same place.
  const auto* folder = std::get_if<platform::Directory>(&dir);
  return folder && *folder == platform::Directory::documents;
}

void excludeFromBackup(const std::string& path, const std::string& name) {
  const auto result = platform::services().setExcludeFromBackup(path);
  if (!result.ok) KPUtil::logError("AssetManager: can't exclude " + name + " from backup: " + result.error);
}

// The queue ties each event to the archive it was queued for, so the name is never read back from
// the address, which the queue may have percent-encoded.
void onDownloadCallback(const std::string& name, const platform::network::NetworkEvent& event,
                        const KPUtil::FileDir& dir) {
  const auto it = state().inFlight.find(name);
  // An event for an archive no longer in flight is dropped, so a late one can't revive a finished
  // transfer.
  if (it == state().inFlight.end()) return;
  if (event.isError) {
    MetricUtil::logEvent("Tar Download Failed - Network");
    retryDownload(name, dir, Failure::network);
  } else if (event.phase == "began" || event.phase == "progress") {
    updateDownloadDataOnProgress(it->second.downloadID, name,
                                 {.phase = event.phase, .bytesTransferred = double(event.bytesTransferred)});
  } else if (event.phase == "ended") {
    downloaded(name, it->second, dir);
  }
}

void retryDownload(const std::string& name, const KPUtil::FileDir& dir, Failure failure) {
  // The partial or bad file goes first, so the next attempt starts without it.
  platform::files::remove(archivePath(name, dir));
  InFlightFile& file = state().inFlight[name];
  // The count is raised before queueing. With a limit of 3, a count of 2 allows one more transfer
  // and a count of 3 allows none.
  if (file.count < kMaxAttempts) {
    ++file.count;
    KPUtil::logDebug("AssetManager.retryDownload() TRY DOWNLOAD AGAIN: " + name);
    MetricUtil::logEvent("Tar Download Start");
    // If the queue does not take the transfer, the archive fails at once, whatever attempts are
    // left.
    if (queueTransfer(name, dir)) return;
  }
  KPUtil::logDebug("AssetManager.retryDownload() TRIED TO DOWNLOAD Max of " + std::to_string(kMaxAttempts) +
                   " TIMES: " + name);
  setAssetState(name, kAppState_DownloadError, dir);
  // The id is copied because erasing the entry destroys what `file` refers to.
  const std::string id = file.downloadID;
  state().inFlight.erase(name);
  updateDownloadDataOnProgress(
      id, name,
      {.isError = true, .phase = "ended", .errMsg = failure == Failure::network ? "noNetwork" : "failed"});
}

void downloaded(const std::string& name, const InFlightFile& file, const KPUtil::FileDir& dir) {
  if (isDocuments(dir)) excludeFromBackup(archivePath(name, dir), name);
  if (!verifyFileHash(name, dir, file.md5)) {
    KPUtil::logDebug("AssetManager.onDownloadCallback HASH ERROR: " + name);
    MetricUtil::logEvent("Tar Download Failed - Invalid File");
    retryDownload(name, dir, Failure::invalidFile);
    return;
  }
  // `file` refers to the entry in inFlight, so the id must be copied before the erase.
  const std::string id = file.downloadID;
  state().inFlight.erase(name);
  updateDownloadDataOnProgress(id, name, {.phase = "ended"});
  MetricUtil::logEvent("Tar Download Success");
  // This must come before unzipFile, which returns without unpacking in any other state.
  setAssetState(name, kAppState_DownloadedTar, dir);
  unzipFile(
      name,
      [id, name](bool ok) {
        if (!ok) KPUtil::logError("assetManager.unzipFile " + name + " unzip failed");
        updateDownloadDataOnProgress(
            id, name, ok ? FileEvent{.phase = "complete"} : FileEvent{.isError = true, .phase = "failed"});
      },
      id, dir);
}

}  // namespace

bool queueTransfer(const std::string& name, const KPUtil::FileDir& dir) {
  return ServerUtil::addToDownloadQueue(
      name, kArchivePriority,
      [name](const platform::network::NetworkEvent& event, const KPUtil::FileDir& queuedDir) {
        onDownloadCallback(name, event, queuedDir);
      },
      {.assetDir = dir, .wantProgressEvent = true});
}

platform::Directory workingDirectory(const KPUtil::FileDir& dir) {
  const auto* folder = std::get_if<platform::Directory>(&dir);
  // A path string has no platform directory of its own, so its archives are kept in caches and
  // only the unpacked files go to the path.
  return folder ? *folder : platform::Directory::caches;
}

std::string assetFolder(const KPUtil::FileDir& dir) {
  if (const auto* path = std::get_if<std::string>(&dir)) return *path;
  return platform::Runtime::current().files().root(std::get<platform::Directory>(dir));
}

std::string archivePath(const std::string& name, const KPUtil::FileDir& dir) {
  return platform::Runtime::current().files().pathForFile(name, workingDirectory(dir)).value_or("");
}

bool verifyFileHash(const std::string& name, const KPUtil::FileDir& dir, const std::string& md5) {
  if (name.empty()) {
    KPUtil::logError("assetManager.verifyFileHash() filename is " + name);
    return false;
  }
  // A file that can't be hashed counts as a mismatch. The comparison is exact, so both digests
  // must use the same letter case.
  const auto digest = platform::md5OfFile(archivePath(name, dir));
  return digest && *digest == md5;
}

// Unpacks a downloaded archive and calls `done` with the result, but only for an unpacking that
// this call started; the early returns leave `done` uncalled.
void unzipFile(const std::string& name, std::function<void(bool)> done, const std::string& id,
               const KPUtil::FileDir& dir) {
  // Download id and folder are part of the key, so the same archive may be unpacked for another
  // download or into another folder meanwhile.
  const std::string key = name + "|" + id + "|" + assetFolder(dir);
  if (getAssetState(name, dir) != kAppState_DownloadedTar) {
    KPUtil::logDebug("AssetManager.unzipFile() " + name + " is not downloaded");
    return;
  }
  if (!platform::files::exists(archivePath(name, dir))) {
    KPUtil::logDebug("AssetManager.unzipFile() " + name + " does not exist!!");
    return;
  }
  if (!state().unzipping.insert(key).second) {
    KPUtil::logDebug("assetManager.unzipFile() " + name + " is already in the unzip queue.");
    return;
  }
  const std::string folder = assetFolder(dir);
  KPUtil::unzipInto(
      name, workingDirectory(dir), folder,
      [name, key, dir, folder, done = std::move(done)](bool ok, const std::vector<std::string>& files) {
        // The key is freed on success and failure alike, so that a later call can unpack the
        // archive again.
        state().unzipping.erase(key);
        if (!ok) {
          KPUtil::logError("assetManager.unzipFile() ERROR : " + name);
          setAssetState(name, kAppState_DownloadError, dir);
          done(false);
          return;
        }
        if (isDocuments(dir)) {
          for (const auto& file : files) excludeFromBackup(platform::files::join(folder, file), file);
        }
        // The archive is removed and the state recorded before `done` runs, so the listener
        // already finds the archive complete.
        platform::files::remove(archivePath(name, dir));
        setAssetState(name, kAppState_DownloadComplete, dir);
        done(true);
      });
}

}  // namespace CMN::AssetManager::downloads
