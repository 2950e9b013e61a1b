#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CMN/AssetManager.h"
#include "CMN/KPUtil/Files.h"

// The download half of AssetManager: assets made of zip archives on the content servers, fetched
// through the download queue by priority, checked against their MD5 digests, retried once, unpacked,
// and recorded archive by archive in the asset status file so that work survives a restart.
namespace CMN::AssetManager {

// The share of an archive's weight that counts as done once it is downloaded; the rest is unpacking.
inline constexpr double kPctProgressForDownloadedFile = 0.8;

// The status ("queued", "downloading", "downloaded", "complete", "failed", "noNetwork" or
// "cancelled") and, for "downloading" and "downloaded", the percentage.
using DownloadStatusCallback = std::function<void(const std::string& status, std::optional<double> pct)>;

struct AssetRequestOptions {
  std::optional<KPUtil::FileDir> assetDir;  // default: the documents folder
  int priority = 3;                         // 1 to 5; larger first
};

// The archives are resolved descriptors (initScaleNLanguageOnFile). True when queued, or revived
// from "cancelled" with the new callback.
bool startAssetDownload(const std::string& id, const std::vector<AssetFileDescriptor>& files,
                        DownloadStatusCallback callback, const AssetRequestOptions& options = {});
// A queued request leaves with "cancelled" when its turn comes; a running one goes on.
void cancelAssetDownload(const std::string& id);
bool registerAssetManagerCallback(const std::string& id, DownloadStatusCallback callback);
void cancelAssetManagerCallback(const std::string& id);

struct AssetStatus {
  std::string status;  // a request's status, else "complete" or "doesntExist"
  std::optional<double> pct;
};
struct AssetDirOptions {
  std::optional<KPUtil::FileDir> assetDir;
};
AssetStatus checkAssetStatus(const std::string& id, const std::vector<AssetFileDescriptor>& files,
                             const AssetDirOptions& options = {});
// After a restart: an archive recorded as being fetched or unpacked is kept only when it is on the
// device whole (its digest matches), to be unpacked again; otherwise it is to be fetched anew.
void validateAssetStatusOnAppStart(const std::vector<AssetFileDescriptor>& files,
                                   const AssetDirOptions& options = {});
// Deletes the archives, the files their manifests name and the manifests, keeping files that a
// remaining manifest also names.
void deleteZipFiles(const std::vector<AssetFileDescriptor>& files, const AssetDirOptions& options = {});

}  // namespace CMN::AssetManager
