#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morglet::voice {

struct PrintedWord {
  std::string text;
  bool newLine = false;  // the next printed word starts a new line
};

struct Choice {
  std::string text;                // bare word, may hold a space
  std::vector<std::string> print;  // as the blank shows it once chosen
  std::string image;
  std::string audio;
  std::optional<std::vector<std::string>> letterArray;
  std::optional<std::vector<int>> phonicArray;
};

struct Segment {
  bool isBlank = false;
  std::vector<PrintedWord> words;  // plain runs
  std::string audio;               // plain runs
  int blankSize = 0;               // blanks
  std::vector<Choice> choices;     // blanks
};

struct Scene {
  std::string id;
  std::string name;
  std::string backgroundImage;
  std::string introJSON;
  std::vector<std::string> introSprites;
  std::string introSound;
  std::string ghostSprites;
  std::string json;
  std::vector<std::string> spriteSheets;
  std::string audio;
  std::vector<Segment> segments;
};

struct StoryScript {
  std::string module;
  std::vector<Scene> scenes;
};

StoryScript loadStoryScript(const std::string& path);
// Words of a plain run; a line break written right after a word ends the printed line there.
std::vector<PrintedWord> splitPlainText(const std::string& text);
const Scene& findScene(const StoryScript& script, const std::string& id);

}  // namespace morglet::voice
