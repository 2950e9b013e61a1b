/*
 * Reports the state of a set of archives, rechecks recorded states against the files on disk, and
 * deletes what archives unpacked. A live download record decides the status if there is one;
 * otherwise the recorded state of each archive does. Deletion forgets the archives first, gathers
 * the names in their manifests, spares names that another manifest still lists, and removes the
 * manifests last, since they are the source of those names.
 */
#include <set>

#include "CMN/AssetDownloadState.h"
#include "CMN/AssetManifest.h"
#include "CMN/KPUtil/Log.h"

namespace CMN::AssetManager {

using namespace downloads;

namespace {

constexpr std::size_t kMaxManifestBytes = 1 << 20;

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::vector<std::string> readManifest(const std::string& name, const KPUtil::FileDir& dir) {
  // Links are not followed and at most 1,048,576 bytes are allowed; a manifest that gives no text
  // counts as an empty list.
  const auto read = KPUtil::readFile(name, dir, {.followLinks = false, .maxBytes = kMaxManifestBytes});
  return read.text ? parseManifest(*read.text) : std::vector<std::string>{};
}

// Step 1 of a deletion: forgets each archive and gives the manifests of those that were on the device.
std::set<std::string> forgetArchives(const std::vector<AssetFileDescriptor>& files,
                                     const KPUtil::FileDir& dir) {
  std::set<std::string> manifests;
  for (const auto& file : files) {
    const auto recorded = getAssetState(file.name, dir).value_or("");
    if (recorded != kAppState_DownloadComplete && recorded != kAppState_DownloadedTar) {
      KPUtil::logDebug("assetManager.deleteZipFiles() " + file.name + " is not available to delete");
      continue;
    }
    manifests.insert(manifestNameOf(file.name));
    // Only in this state is the archive itself still there to remove: unzipFile deletes it before
    // it records the download as complete.
    if (recorded == kAppState_DownloadedTar) platform::files::remove(archivePath(file.name, dir));
    removeAssetState(file.name, dir);
  }
  return manifests;
}

}  // namespace

AssetStatus checkAssetStatus(const std::string& id, const std::vector<AssetFileDescriptor>& files,
                             const AssetDirOptions& options) {
  const Record record = findRecord(id);
  // The caller's folder wins, then the record's, then documents.
  const KPUtil::FileDir dir =
      options.assetDir.value_or(record ? record->assetDir : KPUtil::FileDir(platform::Directory::documents));
  if (dir == KPUtil::FileDir(platform::Directory::resource)) {
    KPUtil::logError(
        "assetManager.checkAssetStatus() is trying to check assetStatus in the Resources directory. Assets "
        "can't be "
        "downloaded/stored into the Resources Directory");
  }
  if (record) {
    if (record->status == "downloading") return {record->status, record->pctComplete};
    // A downloaded record reports the fixed share that downloading stands for, not its own
    // pctComplete.
    if (record->status == "downloaded") return {record->status, kPctProgressForDownloadedFile * 100};
    return {record->status, std::nullopt};
  }
  // One archive that is not complete makes the whole set "doesntExist"; an empty set is
  // "complete".
  for (const auto& file : files) {
    if (getAssetState(file.name, dir) != kAppState_DownloadComplete) return {"doesntExist", std::nullopt};
  }
  return {"complete", std::nullopt};
}

void validateAssetStatusOnAppStart(const std::vector<AssetFileDescriptor>& files,
                                   const AssetDirOptions& options) {
  const KPUtil::FileDir dir = options.assetDir.value_or(platform::Directory::documents);
  for (const auto& file : files) {
    const auto recorded = getAssetState(file.name, dir).value_or("");
    // A complete archive is left alone, because its file is gone after unpacking and the check
    // below would turn it into an error.
    if (isBlank(file.name) || (recorded != kAppState_DownloadedTar && recorded != kAppState_DownloadStarted))
      continue;
    // The file must exist before it is hashed. A download recorded as started moves up to
    // downloaded when its file proves whole.
    const bool whole =
        platform::files::exists(archivePath(file.name, dir)) && verifyFileHash(file.name, dir, file.md5);
    setAssetState(file.name, whole ? kAppState_DownloadedTar : kAppState_DownloadError, dir);
  }
}

void deleteZipFiles(const std::vector<AssetFileDescriptor>& files, const AssetDirOptions& options) {
  const KPUtil::FileDir dir = options.assetDir.value_or(platform::Directory::documents);
  const std::set<std::string> manifests = forgetArchives(files, dir);
  if (manifests.empty()) return;
  const std::string folder = assetFolder(dir);
  std::set<std::string> marked;
  for (const auto& manifest : manifests) {
    for (auto& name : readManifest(manifest, dir)) marked.insert(std::move(name));
  }
  if (marked.empty()) return;
  for (const auto& other : platform::files::list(folder)) {
    // The manifests being deleted are skipped here, or they would unmark all their own names.
    if (!other.ends_with(".manifest") || manifests.count(other)) continue;
    // If the deleted pack lists a.png and b.png and another manifest lists b.png, only a.png stays
    // marked.
    for (const auto& name : readManifest(other, dir)) marked.erase(name);
  }
  for (const auto& name : marked) {
    // The names are text read from a manifest, so each is checked before it is joined to the
    // folder.
    if (isDeletableName(folder, name)) {
      platform::files::remove(platform::files::join(folder, name));
    } else {
      KPUtil::logError("assetManager.deleteZipFiles() refused to delete " + name +
                       ": not a file inside the asset folder");
    }
  }
  for (const auto& manifest : manifests) platform::files::remove(platform::files::join(folder, manifest));
}

}  // namespace CMN::AssetManager
