#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/system/FilePlace.h"

namespace platform {

class FileSystem;

// Data modules found by dotted name ("zadozudavu.star_sprite" is the resource file
// "zadozudavu/star_sprite.json"), loaded once and cached until dropped. A module of the same name in
// another place is another module.
class ModuleRegistry {
 public:
  explicit ModuleRegistry(const FileSystem& files) : files_(files) {}

  // None when the module does not exist or is not valid JSON; both are logged.
  std::shared_ptr<const nlohmann::json> require(const std::string& name, const FilePlace& place = {});
  bool isLoaded(const std::string& name, const FilePlace& place = {}) const {
    return cache_.count(keyOf(name, place)) > 0;
  }
  void unload(const std::string& name, const FilePlace& place = {}) { cache_.erase(keyOf(name, place)); }

  static std::string fileNameOf(const std::string& name);
  // Tells a module from one of the same name in another place.
  static std::string keyOf(const std::string& name, const FilePlace& place);

 private:
  const FileSystem& files_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> cache_;
};

}  // namespace platform
