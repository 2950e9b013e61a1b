#include "app/StoryData.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/system/ModuleRegistry.h"

namespace app {
namespace {

using Json = nlohmann::json;

// An absent or null member gives the fallback; a member of the wrong kind throws, and the whole
// load fails in loadStoryData.
template <class T>
T field(const Json& object, const char* key, T fallback = {}) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  return it->get<T>();
}

template <class T>
std::optional<T> optionalField(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return it->get<T>();
}

template <class T, class Read>
std::vector<T> listField(const Json& object, const char* key, Read read) {
  std::vector<T> out;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return out;
  for (const Json& element : it->get_ref<const Json::array_t&>()) out.push_back(read(element));
  return out;
}

WordTiming readTiming(const Json& j) {
  return {.text = field<std::string>(j, "text"),
          .start = field<double>(j, "start"),
          .newLine = field<bool>(j, "newLine", false)};
}

WordChoice readChoice(const Json& j) {
  return {.text = field<std::string>(j, "text"),
          .textTiming = listField<WordTiming>(j, "textTiming", readTiming),
          .image = field<std::string>(j, "image"),
          .audio = field<std::string>(j, "audio"),
          .letterArray = optionalField<std::vector<std::string>>(j, "letterArray"),
          .phonicArray = optionalField<std::vector<int>>(j, "phonicArray")};
}

TextSegment readSegment(const Json& j) {
  return {.isBlank = field<bool>(j, "isBlank", false),
          .textTiming = listField<WordTiming>(j, "textTiming", readTiming),
          .audio = field<std::string>(j, "audio"),
          .blankSize = field<int>(j, "blankSize", 0),
          .blankChoiceData = listField<WordChoice>(j, "blankChoiceData", readChoice),
          .text = optionalField<std::string>(j, "text"),
          .isBackground = field<bool>(j, "isBackground", false)};
}

SceneRecord readScene(const Json& j) {
  return {.name = field<std::string>(j, "name"),
          .backgroundImage = field<std::string>(j, "backgroundImage"),
          .introJSON = field<std::string>(j, "introJSON"),
          .introSprites = field<std::vector<std::string>>(j, "introSprites"),
          .introSound = field<std::string>(j, "introSound"),
          .ghostSprites = field<std::string>(j, "ghostSprites"),
          .textData = listField<TextSegment>(j, "textData", readSegment),
          .json = field<std::string>(j, "json"),
          .spriteSheets = field<std::vector<std::string>>(j, "spriteSheets"),
          .audio = field<std::string>(j, "audio")};
}

std::string squeezedLowerCase(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (!std::isspace(c)) out.push_back(static_cast<char>(std::tolower(c)));
  }
  return out;
}

}  // namespace

StoryData loadStoryData(const std::string& moduleName) {
  const auto module = platform::Runtime::current().modules().require(moduleName);
  if (!module) {
    CMN::KPUtil::logError("loadStoryData() no story data module " + moduleName);
    return {};
  }
  try {
    StoryData story;
    for (const Json& scene : module->get_ref<const Json::array_t&>()) story.push_back(readScene(scene));
    return story;
  } catch (const Json::exception& e) {
    CMN::KPUtil::logError("loadStoryData() malformed story data module " + moduleName + ": " + e.what());
    return {};
  }
}

std::string clipNameOf(const SceneRecord& scene) {
  std::string words;
  for (const TextSegment& segment : scene.textData) {
    if (segment.isBlank && !segment.isBackground) words += segment.text.value_or("");
  }
  return squeezedLowerCase(words);
}

std::optional<std::string> backgroundFileOf(const SceneRecord& scene) {
  std::optional<std::string> file;
  for (const TextSegment& segment : scene.textData) {
    if (segment.isBlank && segment.isBackground && segment.text)
      file = "bg_" + squeezedLowerCase(*segment.text) + ".jpg";
  }
  return file;
}

}  // namespace app
