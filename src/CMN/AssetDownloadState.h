#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CMN/AssetDownloadManager.h"
#include "platform/net/Network.h"
#include "platform/system/FileSystem.h"

// What the parts of the asset download manager share within one run.
namespace CMN::AssetManager::downloads {

struct ArchiveFile {
  std::string name;
  double size = 0;
  std::string md5;
};

struct DownloadData {
  std::string id;
  int priority = 3;
  std::vector<ArchiveFile> files;
  std::string status = "queued";
  double pctComplete = 0;
  DownloadStatusCallback downloadStatusCallbackFxn;
  KPUtil::FileDir assetDir = platform::Directory::documents;
  std::map<std::string, std::string> filePhases;
  std::map<std::string, double> fileBytesTransferred;
  bool hasTriggeredNextDownload = false;
};
using Record = std::shared_ptr<DownloadData>;

struct InFlightFile {
  std::string downloadID;
  int count = 1;
  std::string md5;
};

struct QueueState {
  std::vector<Record> queue;
  std::map<std::string, InFlightFile> inFlight;
  std::set<std::string> unzipping;
  bool processing = false;
};
QueueState& state();

inline constexpr int kMaxAttempts = 2;
inline constexpr double kArchivePriority = 3;

Record findRecord(const std::string& id);

// An event folded into a request: a transfer's or an extraction's.
struct FileEvent {
  bool isError = false;
  std::string phase;
  std::optional<std::string> errMsg;
  double bytesTransferred = 0;
};
void updateDownloadDataOnProgress(const std::string& id, const std::string& name, const FileEvent& event,
                                  bool cancel = false);
void cancelRecord(const Record& record);
bool processNextDownload(const Record& trigger = nullptr);

// Where the archives of a folder are written: the caches for the external files folder.
platform::Directory workingDirectory(const KPUtil::FileDir& dir);
// Where the files of a folder's archives are unpacked to.
std::string assetFolder(const KPUtil::FileDir& dir);
std::string archivePath(const std::string& name, const KPUtil::FileDir& dir);
bool verifyFileHash(const std::string& name, const KPUtil::FileDir& dir, const std::string& md5);

void queueArchive(const Record& record, const ArchiveFile& file);
// Queues one attempt of the archive; false when the download queue refuses it.
bool queueTransfer(const std::string& name, const KPUtil::FileDir& dir);
void unzipFile(const std::string& name, std::function<void(bool)> done, const std::string& id,
               const KPUtil::FileDir& dir);

}  // namespace CMN::AssetManager::downloads
