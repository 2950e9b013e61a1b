/*
 * Lines up asset requests and decides which one starts next. startAssetDownload adds or revives a
 * record and, after a short delay, processDownloadQueue calls processNextDownload, which picks a
 * candidate and sends its archives to transfer, to unpacking or straight to completion, depending
 * on their recorded state. Events are folded into the record through updateDownloadDataOnProgress.
 * The functions share the QueueState from state(): a record keeps its place in the queue until it
 * is erased, and the in-flight map holds back a request while one of its archives is being handled
 * for another.
 */
#include <algorithm>

#include "CMN/AssetDownloadState.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/MetricUtil.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/motion/Timer.h"
#include "platform/services/SystemServices.h"

namespace CMN::AssetManager {
namespace downloads {
namespace {

constexpr double kProcessDelayMs = 30;

// How many requests of a priority may be downloading or unpacking at once; none: no limit.
std::optional<int> limitOf(int priority) {
  switch (priority) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return std::nullopt;
  }
}

bool holdsSlot(const DownloadData& record) {
  return record.status == "downloading" || record.status == "downloaded";
}

bool anyInFlight(const DownloadData& record) {
  return std::any_of(record.files.begin(), record.files.end(),
                     [](const ArchiveFile& file) { return state().inFlight.count(file.name) > 0; });
}

// Picks the waiting record with the highest priority; the strict comparison leaves equal
// priorities in queue order. Cancelled records compete too, since this is how they get their turn
// to leave. With two priority 2 records downloading at the head of the queue, a third finds
// running[2] at 2, not below the limit of 2, and is passed over, while a priority 3 record behind
// it can still be chosen.
Record pickCandidate() {
  std::map<int, int> running;
  Record best;
  for (const auto& record : state().queue) {
    const bool waiting = record->status == "queued" || record->status == "cancelled";
    const auto limit = limitOf(record->priority);
    const bool free = !limit || running[record->priority] < *limit;
    if (waiting && !anyInFlight(*record) && (!best || record->priority > best->priority) && free)
      best = record;
    if (holdsSlot(*record)) ++running[record->priority];
  }
  return best;
}

// Each archive resumes from its recorded state: a downloaded one is only unpacked, a completed one
// only reported, and anything else, an earlier error or no entry included, is fetched. The caller
// must hold the record itself, because an event sent in the loop may take it off the queue while
// its files are still being walked.
void startArchives(const Record& record) {
  for (const ArchiveFile& file : record->files) {
    const auto recorded = getAssetState(file.name, record->assetDir).value_or("");
    if (recorded == kAppState_DownloadedTar) {
      const std::string id = record->id;
      unzipFile(
          file.name,
          [id, name = file.name](bool ok) {
            if (!ok) KPUtil::logError("assetManager.unzipFile " + name + " unzip failed");
            updateDownloadDataOnProgress(
                id, name,
                ok ? FileEvent{.phase = "complete"} : FileEvent{.isError = true, .phase = "failed"});
          },
          id, record->assetDir);
      updateDownloadDataOnProgress(record->id, file.name, {.phase = "ended"});
    } else if (recorded == kAppState_DownloadComplete) {
      updateDownloadDataOnProgress(record->id, file.name, {.phase = "complete"});
    } else {
      queueArchive(record, file);
    }
  }
}

// True while a downloading record has not yet made way for the next; processNextDownload sets that
// flag on its trigger.
bool busy() {
  return std::any_of(state().queue.begin(), state().queue.end(), [](const Record& record) {
    return record->status == "downloading" && !record->hasTriggeredNextDownload;
  });
}

void processDownloadQueue() {
  QueueState& s = state();
  if (s.processing && busy()) {
    KPUtil::logDebug(
        "AssetManager.processDownloadQueue() - Already in the midst of processing the download queue");
    return;
  }
  if (s.queue.empty()) return;
  s.processing = true;
  // Stays off until processNextDownload finds the queue empty.
  platform::services().setIdleTimer(false);
  processNextDownload();
}

void report(const DownloadData& record, const std::string& status, std::optional<double> pct = std::nullopt) {
  if (record.downloadStatusCallbackFxn) record.downloadStatusCallbackFxn(status, pct);
}

}  // namespace

QueueState& state() {
  static platform::RuntimeLocal<QueueState> local(
      [](platform::Runtime&) { return std::make_unique<QueueState>(); });
  return local.get();
}

Record findRecord(const std::string& id) {
  for (const auto& record : state().queue) {
    if (record->id == id) return record;
  }
  return nullptr;
}

void cancelRecord(const Record& record) {
  // The record is erased and the next one started before the callback is told, so a callback that
  // requests the same id again gets a new record. Pass a handle held outside the queue, since
  // std::erase shifts the vector's elements.
  record->status = "cancelled";
  std::erase(state().queue, record);
  processNextDownload();
  report(*record, "cancelled");
}

void queueArchive(const Record& record, const ArchiveFile& file) {
  setAssetState(file.name, kAppState_DownloadStarted, record->assetDir);
  state().inFlight[file.name] = {.downloadID = record->id, .count = 1, .md5 = file.md5};
  MetricUtil::logEvent("Tar Download Start");
  if (!queueTransfer(file.name, record->assetDir)) {
    KPUtil::logError("assetManager.processNextDownload() can't queue " + file.name);
    setAssetState(file.name, kAppState_DownloadError, record->assetDir);
    // Dropped before the failure event; left in, the entry would make anyInFlight hold back
    // requests that name this archive.
    state().inFlight.erase(file.name);
    updateDownloadDataOnProgress(record->id, file.name,
                                 {.isError = true, .phase = "ended", .errMsg = "failed"});
    return;
  }
  updateDownloadDataOnProgress(record->id, file.name, {.phase = "queued"});
}

bool processNextDownload(const Record& trigger) {
  QueueState& s = state();
  if (s.queue.empty()) {
    s.processing = false;
    platform::services().setIdleTimer(true);
    return false;
  }
  const Record candidate = pickCandidate();
  // Records remain but none may start now, so processing stays true and the trigger stays
  // unmarked, free to ask again later.
  if (!candidate) {
    KPUtil::logDebug(
        "assetManager.processNextDownload() no more items in the queue that is available for processing");
    return false;
  }
  if (trigger) trigger->hasTriggeredNextDownload = true;
  if (candidate->files.empty()) {
    KPUtil::logError("assetManager.processNextDownload() no files to process for " + candidate->id);
    // cancelRecord calls back into this function; the recursion ends because each round erases a
    // record.
    cancelRecord(candidate);
  } else if (candidate->status == "cancelled") {
    cancelRecord(candidate);
  } else {
    startArchives(candidate);
  }
  return true;
}

}  // namespace downloads

using namespace downloads;

bool startAssetDownload(const std::string& id, const std::vector<AssetFileDescriptor>& files,
                        DownloadStatusCallback callback, const AssetRequestOptions& options) {
  bool queued = false;
  if (!files.empty()) {
    if (const Record existing = findRecord(id)) {
      // Only a cancelled record still in the queue can be revived. It keeps its old files, folder
      // and priority; those passed now are ignored.
      queued = existing->status == "cancelled";
      if (queued) {
        existing->status = "queued";
        existing->downloadStatusCallbackFxn = std::move(callback);
      } else {
        KPUtil::logDebug("assetManager.addToDownloadQueue() already in the queue: " + id);
      }
    } else {
      auto record = std::make_shared<DownloadData>();
      record->id = id;
      record->priority = std::clamp(options.priority, 1, 5);
      for (const auto& file : files) record->files.push_back({file.name, file.size, file.md5});
      record->downloadStatusCallbackFxn = std::move(callback);
      record->assetDir = options.assetDir.value_or(platform::Directory::documents);
      state().queue.push_back(std::move(record));
      queued = true;
    }
  }
  if (queued) {
    platform::timer::performWithDelay(kProcessDelayMs, [] { processDownloadQueue(); });
  } else {
    KPUtil::logDebug(
        "assetManager.startAssetDownload() asset is already in the queue, or can't add to queue due to "
        "errors: " +
        id);
  }
  return queued;
}

void cancelAssetDownload(const std::string& id) {
  const Record record = findRecord(id);
  // The record stays in the queue, which lets startAssetDownload revive it until its turn comes.
  if (record && record->status == "queued") record->status = "cancelled";
}

bool registerAssetManagerCallback(const std::string& id, DownloadStatusCallback callback) {
  const Record record = findRecord(id);
  if (record) record->downloadStatusCallbackFxn = std::move(callback);
  return bool(record);
}

void cancelAssetManagerCallback(const std::string& id) {
  if (const Record record = findRecord(id)) record->downloadStatusCallbackFxn = nullptr;
}

}  // namespace CMN::AssetManager
