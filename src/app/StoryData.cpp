#include "app/StoryData.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/json/Json.h"
#include "platform/json/JsonNumber.h"
#include "platform/system/ModuleRegistry.h"

namespace app {
namespace {

using Json = platform::json::Value;

// Far beyond any story (blanks of 4 or 7 underscores, timings within a sound of seconds, one or two
// phonic sounds), yet small enough that nothing built from them can take the app's memory or time.
constexpr std::int64_t kMostBlankSize = 1000;
constexpr double kMostWordStartSeconds = 24 * 60 * 60;
constexpr std::int64_t kMostPhonicIndex = 1000;

// A record that is no record, or a number outside what story data can need: the module is as
// malformed as one with a member of the wrong kind.
class MalformedStory : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Only a number is written out: the text of a nested value could be as deep as the file.
[[noreturn]] void outOfRange(const char* key, const Json& value) {
  const std::string shown = value.is_number() ? value.dump() : std::string("of type ") + value.type_name();
  throw MalformedStory(std::string(key) + " " + shown + " is not a number within range");
}

// Members are looked up in records only: a list or a text in a record's place is no empty record.
const Json& record(const Json& value, const char* what) {
  if (!value.is_object()) throw MalformedStory(std::string(what) + " is not a record");
  return value;
}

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

// Absent or null gives 0.
int wholeField(const Json& object, const char* key, std::int64_t least, std::int64_t most) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return 0;
  const auto number = platform::json::checkedWholeNumber(*it, least, most);
  if (!number) outOfRange(key, *it);
  return static_cast<int>(*number);
}

// Absent or null gives 0.
double secondsField(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return 0;
  const auto number = platform::json::checkedNumber(*it, 0, kMostWordStartSeconds);
  if (!number) outOfRange(key, *it);
  return *number;
}

std::optional<std::vector<int>> phonicsField(const Json& object) {
  const auto it = object.find("phonicArray");
  if (it == object.end() || it->is_null()) return std::nullopt;
  std::vector<int> out;
  for (const Json& element : it->get_ref<const Json::array_t&>()) {
    const auto index = platform::json::checkedWholeNumber(element, 1, kMostPhonicIndex);
    if (!index) outOfRange("phonicArray", element);
    out.push_back(static_cast<int>(*index));
  }
  return out;
}

template <class T, class Read>
std::vector<T> listField(const Json& object, const char* key, Read read) {
  std::vector<T> out;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return out;
  for (const Json& element : it->get_ref<const Json::array_t&>()) out.push_back(read(element));
  return out;
}

WordTiming readTiming(const Json& element) {
  const Json& j = record(element, "a word timing");
  return {.text = field<std::string>(j, "text"),
          .start = secondsField(j, "start"),
          .newLine = field<bool>(j, "newLine", false)};
}

WordChoice readChoice(const Json& element) {
  const Json& j = record(element, "a word choice");
  return {.text = field<std::string>(j, "text"),
          .textTiming = listField<WordTiming>(j, "textTiming", readTiming),
          .image = field<std::string>(j, "image"),
          .audio = field<std::string>(j, "audio"),
          .letterArray = optionalField<std::vector<std::string>>(j, "letterArray"),
          .phonicArray = phonicsField(j)};
}

TextSegment readSegment(const Json& element) {
  const Json& j = record(element, "a text segment");
  return {.isBlank = field<bool>(j, "isBlank", false),
          .textTiming = listField<WordTiming>(j, "textTiming", readTiming),
          .audio = field<std::string>(j, "audio"),
          .blankSize = wholeField(j, "blankSize", 0, kMostBlankSize),
          .blankChoiceData = listField<WordChoice>(j, "blankChoiceData", readChoice),
          .text = optionalField<std::string>(j, "text"),
          .isBackground = field<bool>(j, "isBackground", false)};
}

SceneRecord readScene(const Json& element) {
  const Json& j = record(element, "a scene");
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
  return readStoryData(*module, moduleName);
}

StoryData readStoryData(const platform::json::Value& module, const std::string& what) {
  try {
    StoryData story;
    for (const Json& scene : module.get_ref<const Json::array_t&>()) story.push_back(readScene(scene));
    return story;
  } catch (const std::exception& e) {  // a member of the wrong kind, or a MalformedStory
    CMN::KPUtil::logError("loadStoryData() malformed story data module " + what + ": " + e.what());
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
