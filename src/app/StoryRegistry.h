#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/Geometry.h"

namespace app {

// One book on the story selector's shelf.
struct StoryBook {
  std::string name;   // the title under the book
  std::string image;  // the cover picture
  std::string data;   // the story data module
  platform::Color color;
};

// The data module that lists the shelf's books in shelf order.
inline constexpr const char* kStoryRegistryModule = "story_registry";

// A book's record (name, image, data, color); throws nlohmann::json::exception on a missing or
// mistyped field.
StoryBook readStoryBook(const nlohmann::json& record);

// The books of the registry module. A missing or malformed module gives no books, and a malformed
// book is left out; each with an error line.
std::vector<StoryBook> loadStoryRegistry(const std::string& moduleName = kStoryRegistryModule);

}  // namespace app
