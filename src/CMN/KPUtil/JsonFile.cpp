/*
 * Stores one JSON value as a whole text file and reads it back, leaving safe writing, locking and
 * reading to the Files functions. A missing value is logged and nothing is written.
 */
#include "CMN/KPUtil/JsonFile.h"

#include <nlohmann/json.hpp>

#include "CMN/KPUtil/Log.h"

namespace CMN::KPUtil {

void saveJSONIntoFile(const std::optional<platform::json::Value>& value, const std::string& fileName,
                      bool allowBackup, const FileDir& dir) {
  logDebug("kpUtil.saveJSONIntoFile() " + fileName);
  if (!value) {
    logError("KPUtil.saveJSONIntoFile() no table passed. required param");
    return;
  }
  const std::string caller = "KPUtil.saveJSONIntoFile()";
  // The temporary lock lives until the full call ends, so it covers the whole save. Failures are
  // logged inside saveFileText.
  saveFileText(platform::json::encode(*value), fileName, dir, allowBackup, caller,
               SaveLock(fileName, dir, caller));
}

std::optional<platform::json::Value> loadJSONFromFile(const std::string& fileName, const FileDir& dir) {
  logDebug("kpUtil.loadJSONFromFile() " + fileName);
  const auto text = readFileText(fileName, dir);
  if (!text) return std::nullopt;
  return platform::json::decode(*text);
}

}  // namespace CMN::KPUtil
