/*
 * Reads a story script from JSON into plain structs. loadStoryScript parses the file and goes down
 * through scenes, segments and choices, with one parse function for each level. Rules on content
 * throw ToolError where they are broken, while missing or mistyped fields caught by the JSON
 * library are turned into ToolError at the top, with the file's path added.
 */
#include "story_script.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "tool_error.h"

namespace morglet::voice {

namespace {

using nlohmann::json;

std::string text(const json& j, const char* key) {
  // The key is tested first because operator[] on a const object requires it to exist.
  if (!j.contains(key) || !j[key].is_string())
    throw ToolError(std::string("story script: missing text \"") + key + "\"");
  return j[key].get<std::string>();
}

Choice parseChoice(const json& j) {
  // Values are matched to the struct's fields by position, so this list must follow the order in
  // which Choice declares them. The last two stay unset until the optional keys are read.
  Choice c{text(j, "text"),
           j.at("print").get<std::vector<std::string>>(),
           text(j, "image"),
           text(j, "audio"),
           {},
           {}};
  // Narration cuts a choice's sound from its first printed word, so there must be one.
  if (c.print.empty()) throw ToolError("story script: choice \"" + c.text + "\" prints nothing");
  if (j.contains("letterArray")) c.letterArray = j["letterArray"].get<std::vector<std::string>>();
  if (j.contains("phonicArray")) c.phonicArray = j["phonicArray"].get<std::vector<int>>();
  return c;
}

Segment parseSegment(const json& j) {
  Segment s;
  // The presence of "plain" alone decides the kind of segment; blank fields beside it are ignored.
  if (j.contains("plain")) {
    s.words = splitPlainText(text(j, "plain"));
    s.audio = text(j, "audio");
    if (s.words.empty()) throw ToolError("story script: empty plain run");
    return s;
  }
  s.isBlank = true;
  s.blankSize = j.at("blankSize").get<int>();
  for (const auto& c : j.at("choices")) s.choices.push_back(parseChoice(c));
  // At least one is needed because the first reading of a scene takes choice 0 of each blank.
  if (s.choices.empty() || s.choices.size() > 3)
    throw ToolError("story script: a blank needs one to three choices");
  return s;
}

Scene parseScene(const json& j) {
  // Also filled by position: two text fields swapped in Scene would still compile and silently
  // trade values.
  Scene s{text(j, "id"),
          text(j, "name"),
          text(j, "backgroundImage"),
          text(j, "introJSON"),
          j.at("introSprites").get<std::vector<std::string>>(),
          text(j, "introSound"),
          text(j, "ghostSprites"),
          text(j, "json"),
          j.at("spriteSheets").get<std::vector<std::string>>(),
          text(j, "audio"),
          {}};
  for (const auto& seg : j.at("text")) s.segments.push_back(parseSegment(seg));
  return s;
}

}  // namespace

// "One day\nthe cat" gives four words, with newLine set on "day".
std::vector<PrintedWord> splitPlainText(const std::string& text) {
  std::vector<PrintedWord> words;
  std::string word;
  auto flush = [&] {
    // Skipping an empty word lets runs of spaces and breaks pass without making blank entries.
    if (!word.empty()) words.push_back({word, false});
    word.clear();
  };
  for (char ch : text) {
    if (ch == '\n') {
      flush();
      // A break before the first word has nothing to mark and is dropped. A second break in a row
      // sets the same flag again, so no empty line arises.
      if (!words.empty()) words.back().newLine = true;
    } else if (ch == ' ' || ch == '\t') {
      flush();
    } else {
      word += ch;
    }
  }
  // The last word has no separator after it.
  flush();
  return words;
}

StoryScript loadStoryScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ToolError("cannot read story script " + path);
  try {
    const json j = json::parse(in);
    StoryScript script{text(j, "module"), {}};
    for (const auto& scene : j.at("scenes")) script.scenes.push_back(parseScene(scene));
    return script;
  } catch (const json::exception& e) {
    throw ToolError("story script " + path + ": " + e.what());
  }
}

// Returns a reference into the script, which must outlive it. The first scene with the id wins.
const Scene& findScene(const StoryScript& script, const std::string& id) {
  for (const auto& s : script.scenes)
    if (s.id == id) return s;
  throw ToolError("story script has no scene " + id);
}

}  // namespace morglet::voice
