/*
 * Finds JSON modules by name, decodes them and caches the result, so that later calls share one
 * object without reading the disk. Failures are not cached, so the next require tries the file
 * again.
 */
#include "platform/system/ModuleRegistry.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/system/FileSystem.h"

namespace platform {

std::string ModuleRegistry::fileNameOf(const std::string& name) {
  std::string file = name;
  for (auto& ch : file) {
    if (ch == '.') ch = '/';
  }
  return file + ".json";
}

std::string ModuleRegistry::keyOf(const std::string& name, const FilePlace& place) {
  // The default place keeps the bare name. Module "a.b" in folder "pack" of the documents gets
  // "DocumentsDirectory:pack/a/b.json".
  if (place == FilePlace{}) return name;
  return std::string(directoryName(place.dir)) + ":" + place.name(fileNameOf(name));
}

std::shared_ptr<const nlohmann::json> ModuleRegistry::require(const std::string& name,
                                                              const FilePlace& place) {
  const std::string key = keyOf(name, place);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const auto path = files_.pathForFile(place.name(fileNameOf(name)), place.dir);
  const auto text = path ? files::readText(*path) : std::nullopt;
  if (!text) {
    logLine("module '" + name + "' not found" + (place.folder.empty() ? "" : " in " + place.folder));
    return nullptr;
  }
  auto data = json::decode(*text);
  if (!data) {
    logLine("module '" + name + "' is not valid JSON (or nests deeper than " +
            std::to_string(json::kMaxDepth) + ")");
    return nullptr;
  }
  auto held = std::make_shared<const nlohmann::json>(std::move(*data));
  // The cache and the callers share ownership, so data still in use outlives unload.
  cache_[key] = held;
  return held;
}

}  // namespace platform
