#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class FileSystem;

// Data modules found by dotted name ("zadozudavu.star_sprite" is the resource file
// "zadozudavu/star_sprite.json"), loaded once and cached until dropped.
class ModuleRegistry {
 public:
  explicit ModuleRegistry(const FileSystem& files) : files_(files) {}

  // None when the module does not exist or is not valid JSON; both are logged.
  std::shared_ptr<const nlohmann::json> require(const std::string& name);
  bool isLoaded(const std::string& name) const { return cache_.count(name) > 0; }
  void unload(const std::string& name) { cache_.erase(name); }

  static std::string fileNameOf(const std::string& name);

 private:
  const FileSystem& files_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> cache_;
};

}  // namespace platform
