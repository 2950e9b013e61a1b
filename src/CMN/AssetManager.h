#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CMN/KPUtil/Files.h"

// Which variant of a downloadable asset this device gets: the image resolution decided once per
// installation (lowered one step on devices too weak for their screens), and the language; and the
// asset status file that records it with the download state of every archive.
namespace CMN::AssetManager {

inline constexpr const char* kAppState_DownloadStarted = "DLStarted";
inline constexpr const char* kAppState_DownloadedTar = "DLTar";
inline constexpr const char* kAppState_DownloadComplete = "DLCompleted";
inline constexpr const char* kAppState_DownloadError = "DLError";
inline constexpr const char* kAssetManagerKey_TargetImageSuffix = "_TargetImageSuffix_";
inline constexpr const char* kStatusFileName = "cmn_asset_manager.txt";

// "@2x", "@4x", or none for base resolution.
std::optional<std::string> getTargetImageSuffix();
// Stored for the next launch ("@1x" for none); the value of this run stays as it is.
void overrideTargetImageSuffix(const std::optional<std::string>& suffix);

bool isLowEndDevice(std::string_view model);

struct FileVariant {
  std::optional<std::string> name;
  double size = 0;
  std::string md5;
};
struct AssetFileDescriptor {
  std::string name;  // such as pack.zip
  double size = 0;
  std::string md5;
  std::optional<std::map<std::string, FileVariant>> scale;     // "@2x", "@4x"
  std::optional<std::map<std::string, FileVariant>> langCode;  // "en", "de", "zh-Hans" ...
};
struct ResolveOptions {
  std::optional<std::string> languageCode;  // default "en"
};
// Turns the descriptor, in place, into the one file this device downloads.
AssetFileDescriptor& initScaleNLanguageOnFile(AssetFileDescriptor& file, const ResolveOptions& options = {});
std::vector<AssetFileDescriptor>& initScaleNLanguageOnFiles(std::vector<AssetFileDescriptor>& files,
                                                            const ResolveOptions& options = {});

// The asset status table of a folder: an archive's state, or none when it has no key.
std::optional<std::string> getAssetState(const std::string& key, const KPUtil::FileDir& dir);
// Writes the whole table back at once. False, after an error line, when the folder's status file
// exists but could not be read: it is then never overwritten.
bool setAssetState(const std::string& key, const std::string& state, const KPUtil::FileDir& dir);
bool removeAssetState(const std::string& key, const KPUtil::FileDir& dir);

}  // namespace CMN::AssetManager
