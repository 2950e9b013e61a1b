#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace app {

// One printed word of a narrated run and when it lights up, in seconds from the start of its sound.
struct WordTiming {
  std::string text;
  double start = 0;
  bool newLine = false;  // the next word begins a new line
};

// A word offered for a blank.
struct WordChoice {
  std::string text;  // lower case, no punctuation; may hold a space
  std::vector<WordTiming> textTiming;
  std::string image;  // frame name in the scene's ghostSprites module
  std::string audio;
  std::optional<std::vector<std::string>> letterArray;
  std::optional<std::vector<int>> phonicArray;
};

// A plain run of narrated words, or a blank the child fills. A blank's textTiming, audio and text are
// filled while the scene is played; it is open while its textTiming is empty.
struct TextSegment {
  bool isBlank = false;
  std::vector<WordTiming> textTiming;
  std::string audio;
  int blankSize = 0;
  std::vector<WordChoice> blankChoiceData;
  std::optional<std::string> text;
  bool isBackground = false;

  bool isOpenBlank() const { return isBlank && textTiming.empty(); }
};

struct SceneRecord {
  std::string name;
  std::string backgroundImage;
  std::string introJSON;
  std::vector<std::string> introSprites;
  std::string introSound;
  std::string ghostSprites;
  std::vector<TextSegment> textData;
  std::string json;  // prefix of the word clips' files
  std::vector<std::string> spriteSheets;
  std::string audio;  // prefix of the word clips' sounds
};

using StoryData = std::vector<SceneRecord>;

// A new structure read from the cached story data module on every call, so that choices written
// into one never show in another. Empty, with an error line, when the module is missing or malformed.
StoryData loadStoryData(const std::string& moduleName);
// The same from a module's decoded text; `what` names it in the error line.
StoryData readStoryData(const platform::json::Value& module, const std::string& what);

// The chosen words of the blanks that are not the background, in text order, without white space
// and in lower case: the word clip's file is json + name + ".json", its sound audio + name + ".mp3".
std::string clipNameOf(const SceneRecord& scene);

// "bg_" + the word chosen for the background blank + ".jpg"; none without such a blank.
std::optional<std::string> backgroundFileOf(const SceneRecord& scene);

}  // namespace app
