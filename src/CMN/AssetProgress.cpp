/*
 * Turns the events of single archives into one status and percentage for the download record that
 * holds them. An event first updates the archive's phase or byte count; the record's archives are
 * then counted afresh, a status is chosen from the counts and the status callback is called. When
 * the record is settled or the network is gone, the next download is set going.
 */
#include <algorithm>
#include <cmath>

#include "CMN/AssetDownloadState.h"

namespace CMN::AssetManager::downloads {
namespace {

struct Tally {
  double total = 0, downloadedWeight = 0, extractedWeight = 0;
  int none = 0, running = 0, ended = 0, complete = 0, failed = 0;
};

Tally tally(const DownloadData& record) {
  Tally t;
  for (const ArchiveFile& file : record.files) {
    t.total += file.size;
    const auto it = record.filePhases.find(file.name);
    const std::string phase = it == record.filePhases.end() ? "" : it->second;
    if (phase == "began" || phase == "progress") ++t.running;
    if (phase == "ended") ++t.ended;
    if (phase == "complete") ++t.complete;
    if (phase == "failed") ++t.failed;
    if (phase.empty()) ++t.none;
    if (phase == "progress") {
      // Bytes count only while the phase is "progress"; once the archive has ended, its full size
      // is used instead.
      const auto bytes = record.fileBytesTransferred.find(file.name);
      t.downloadedWeight +=
          kPctProgressForDownloadedFile * (bytes == record.fileBytesTransferred.end() ? 0 : bytes->second);
    }
    if (phase == "ended" || phase == "complete")
      t.downloadedWeight += kPctProgressForDownloadedFile * file.size;
    if (phase == "complete") t.extractedWeight += (1 - kPctProgressForDownloadedFile) * file.size;
  }
  return t;
}

double percentOf(double weight, double total) {
  // A total of 0 gives 0 instead of a division by zero; 50 of 200 gives 25.
  return total > 0 ? std::round(100 * weight / total) : 0;
}

void leave(const Record& record) {
  std::erase(state().queue, record);
}

void noNetwork(const Record& record) {
  // This loop runs before the record's own status is set: the record may itself be in the queue as
  // "queued", and it must end as "noNetwork", not "cancelled".
  for (const auto& other : state().queue) {
    if (other->status == "queued") other->status = "cancelled";
  }
  record->status = "noNetwork";
  leave(record);
  for (const ArchiveFile& file : record->files) {
    const std::string phase = record->filePhases[file.name];
    if (phase != "complete" && phase != "ended")
      setAssetState(file.name, kAppState_DownloadError, record->assetDir);
  }
}

// The new status and its percentage, once the record's archives are counted.
void decide(const Record& record, bool noNetworkFlag) {
  DownloadData& r = *record;
  const Tally t = tally(r);
  const int count = static_cast<int>(r.files.size());
  std::optional<double> pct;
  if (noNetworkFlag) {
    noNetwork(record);
  } else if (t.complete == count) {
    r.status = "complete";
    r.pctComplete = 100;
    leave(record);
  } else if (t.complete + t.ended == count) {
    r.status = "downloaded";
    // The cap of 99 keeps 100 for the "complete" case, even when rounding would reach it.
    r.pctComplete =
        std::min(99.0, percentOf(t.downloadedWeight, t.total) + percentOf(t.extractedWeight, t.total));
    pct = r.pctComplete;
  } else if (t.complete + t.failed == count) {
    r.status = "failed";
    leave(record);
  } else if (t.none == count) {
    if (r.status != "queued") return;
  } else {
    r.status = "downloading";
    r.pctComplete = std::min(99.0, percentOf(t.downloadedWeight, t.total));
    pct = r.pctComplete;
  }
  if (r.downloadStatusCallbackFxn) r.downloadStatusCallbackFxn(r.status, pct);
}

bool allSettled(const DownloadData& record) {
  // "ended" counts as settled, so the next download need not wait for this record's unpacking.
  const Tally t = tally(record);
  return t.ended + t.complete + t.failed == static_cast<int>(record.files.size());
}

}  // namespace

void updateDownloadDataOnProgress(const std::string& id, const std::string& name, const FileEvent& event,
                                  bool cancel) {
  const Record record = findRecord(id);
  if (!record) return;
  if (cancel) {
    cancelRecord(record);
    return;
  }
  bool noNetworkFlag = false;
  if (event.isError && event.errMsg == "noNetwork") {
    // Without a phase the archive counts as not started rather than failed.
    record->filePhases.erase(name);
    noNetworkFlag = true;
  } else {
    record->filePhases[name] = event.isError ? "failed" : event.phase;
  }
  if (event.phase == "progress") record->fileBytesTransferred[name] = event.bytesTransferred;
  decide(record, noNetworkFlag);
  // A record can pass the settled test on several events, at "ended" and again at "complete",
  // hence the flag.
  if ((record->status == "noNetwork" || allSettled(*record)) && !record->hasTriggeredNextDownload) {
    processNextDownload(record);
  }
}

}  // namespace CMN::AssetManager::downloads
