/*
 * Resolves an asset descriptor to the variant this device downloads and keeps the status table of
 * each folder. The image suffix comes from the debug setting, the value held for this run, the
 * documents table or the device, in that order; chooseScale applies it and chooseLanguage then
 * settles the final name, size and digest. The state functions go through tableOf to tables held
 * in one State per runtime, and changes are written back at once.
 */
#include "CMN/AssetManager.h"

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/TableFile.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/system/DeviceInfo.h"

namespace CMN::AssetManager {
namespace {

struct StatusTable {
  KPUtil::Table table;
  bool writable = true;  // false when the file exists but could not be read
};

struct State {
  // The outer optional tells whether the suffix has been decided in this run; the inner one is
  // empty for base resolution.
  std::optional<std::optional<std::string>> targetSuffix;
  std::map<std::string, StatusTable> tables;  // by folder
};

State& state() {
  static platform::RuntimeLocal<State> local([](platform::Runtime&) { return std::make_unique<State>(); });
  return local.get();
}

std::string folderKey(const KPUtil::FileDir& dir) {
  if (const auto* folder = std::get_if<platform::Directory>(&dir))
    return std::string(platform::directoryName(*folder));
  return std::get<std::string>(dir);
}

bool isCaches(const KPUtil::FileDir& dir) {
  const auto* folder = std::get_if<platform::Directory>(&dir);
  return folder && *folder == platform::Directory::caches;
}

// A missing file gives an empty table that can be saved. A file that exists but does not load
// gives an empty table marked unwritable, so that a later save cannot wipe out its contents.
StatusTable readTable(const KPUtil::FileDir& dir) {
  if (auto table = KPUtil::loadTableFromFile(kStatusFileName, {.assetDir = dir}))
    return {std::move(*table), true};
  const auto path = KPUtil::pathForFile(kStatusFileName, dir);
  if (path && platform::files::exists(*path)) {
    KPUtil::logError(std::string("CMN_AssetManager: ") + kStatusFileName +
                     " exists but cannot be read; it is left as it is");
    return {{}, false};
  }
  return {};
}

// The caches folder may be emptied by the system at any time, so its file is read at every access.
StatusTable& tableOf(const KPUtil::FileDir& dir) {
  // Other folders are read once per runtime, and the held table then counts. For the caches, a
  // later call refills the same entry, so changes made through an earlier reference are lost
  // unless they were written first.
  auto& tables = state().tables;
  const std::string key = folderKey(dir);
  auto it = tables.find(key);
  if (it == tables.end() || isCaches(dir)) it = tables.insert_or_assign(key, readTable(dir)).first;
  return it->second;
}

bool write(StatusTable& status, const KPUtil::FileDir& dir) {
  if (!status.writable) {
    KPUtil::logError(std::string("CMN_AssetManager: not overwriting the unreadable ") + kStatusFileName);
    return false;
  }
  KPUtil::saveTableIntoFile(status.table, kStatusFileName, false, {.assetDir = dir});
  return true;
}

std::optional<std::string> suffixOf(const std::string& stored) {
  if (stored == "@1x" || stored.empty()) return std::nullopt;
  return stored;
}

std::optional<std::string> lowered(const std::optional<std::string>& suffix) {
  if (suffix == "@4x") return "@2x";
  return std::nullopt;
}

std::string withInsert(const std::string& name, const std::string& insert) {
  const auto dot = name.find('.');
  return dot == std::string::npos ? name + insert : name.substr(0, dot) + insert + name.substr(dot);
}

// Falls back only downwards: a target of "@4x" can take "@2x", but a target of "@2x" with only
// "@4x" on offer keeps the descriptor's own name, size and digest.
void chooseScale(AssetFileDescriptor& file) {
  const auto target = getTargetImageSuffix();
  if (!target || !file.scale) return;
  const std::map<std::string, FileVariant>& scale = *file.scale;
  std::optional<std::string> chosen;
  if (scale.count(*target))
    chosen = *target;
  else if (*target == "@4x" && scale.count("@2x"))
    chosen = "@2x";
  if (!chosen) return;
  const FileVariant& variant = scale.at(*chosen);
  file.size = variant.size;
  file.md5 = variant.md5;
  if (variant.name)
    file.name = *variant.name;
  else if (file.name.find("@2x.zip") == std::string::npos && file.name.find("@4x.zip") == std::string::npos)
    file.name = withInsert(file.name, *chosen);
}

void chooseLanguage(AssetFileDescriptor& file, const ResolveOptions& options) {
  if (!file.langCode) file.langCode.emplace();
  auto& langs = *file.langCode;
  if (!langs.count("en")) langs["en"] = {file.name, file.size, file.md5};
  std::string language = options.languageCode.value_or("en");
  if (!langs.count(language)) language = "en";
  const FileVariant& variant = langs.at(language);
  file.size = variant.size;
  file.md5 = variant.md5;
  file.name =
      variant.name ? *variant.name : withInsert(langs.at("en").name.value_or(file.name), "_" + language);
}

}  // namespace

std::optional<std::string> getTargetImageSuffix() {
  State& s = state();
  if (const auto& debug = globals().kDebugTargetImageSuffix) {
    // The debug value is kept for the run but not written to the status file.
    s.targetSuffix = suffixOf(*debug);
    return *s.targetSuffix;
  }
  if (s.targetSuffix) return *s.targetSuffix;
  StatusTable& documents = tableOf(platform::Directory::documents);
  if (const auto it = documents.table.find(kAssetManagerKey_TargetImageSuffix); it != documents.table.end()) {
    s.targetSuffix = suffixOf(KPUtil::valueText(it->second));
    return *s.targetSuffix;
  }
  platform::Runtime& runtime = platform::Runtime::current();
  const std::string platformSuffix = runtime.display().imageSuffix();
  std::optional<std::string> suffix = suffixOf(platformSuffix);
  if (isLowEndDevice(runtime.device().model)) {
    suffix = lowered(suffix);
    KPUtil::logDebug("CMN_AssetManager.getTargetImageSuffix() is degrading image to imageSuffix: " +
                     suffix.value_or(std::string(KPUtil::kNoneText)));
  }
  // Base resolution is stored as "@1x" so that the key exists and later launches do not decide
  // again.
  documents.table[kAssetManagerKey_TargetImageSuffix] = suffix.value_or("@1x");
  write(documents, platform::Directory::documents);
  s.targetSuffix = suffix;
  return suffix;
}

void overrideTargetImageSuffix(const std::optional<std::string>& suffix) {
  setAssetState(kAssetManagerKey_TargetImageSuffix, suffix.value_or("@1x"), platform::Directory::documents);
}

AssetFileDescriptor& initScaleNLanguageOnFile(AssetFileDescriptor& file, const ResolveOptions& options) {
  // Scale goes first, because chooseLanguage builds a lacking "en" entry from the name, size and
  // digest that chooseScale leaves.
  chooseScale(file);
  chooseLanguage(file, options);
  return file;
}

std::vector<AssetFileDescriptor>& initScaleNLanguageOnFiles(std::vector<AssetFileDescriptor>& files,
                                                            const ResolveOptions& options) {
  for (auto& file : files) initScaleNLanguageOnFile(file, options);
  return files;
}

std::optional<std::string> getAssetState(const std::string& key, const KPUtil::FileDir& dir) {
  const KPUtil::Table& table = tableOf(dir).table;
  const auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  return KPUtil::valueText(it->second);
}

bool setAssetState(const std::string& key, const std::string& value, const KPUtil::FileDir& dir) {
  StatusTable& status = tableOf(dir);
  // The table in memory is left unchanged too, so getAssetState does not return a value that was
  // refused; write only logs and returns false here.
  if (!status.writable) return write(status, dir);
  status.table[key] = value;
  return write(status, dir);
}

bool removeAssetState(const std::string& key, const KPUtil::FileDir& dir) {
  StatusTable& status = tableOf(dir);
  if (!status.writable) return write(status, dir);
  status.table.erase(key);
  return write(status, dir);
}

}  // namespace CMN::AssetManager
