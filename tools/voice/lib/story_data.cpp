/*
 * Builds the JSON the app reads from a story script and the measured timings of its sounds.
 * checkStoryScript tests the choices and looks up each sound, while storyData nests scene, segment
 * and choice records, and clipDurations adds up sound lengths for each clip. All three find
 * timings by resource path through timingOf, which throws when a sound has none. The ordered JSON
 * type keeps fields in the order they are written here.
 */
#include "story_data.h"

#include <cmath>

#include "clip_names.h"
#include "tool_error.h"

namespace morglet::voice {

namespace {

using nlohmann::ordered_json;

// Rounds to whole milliseconds but stays in seconds: 1.23456 becomes 1.235.
double roundMs(double seconds) {
  return std::round(seconds * 1000.0) / 1000.0;
}

// The reference points into the table, so the table must outlive its use.
const SoundTiming& timingOf(const TimingTable& timings, const std::string& audio) {
  auto it = timings.find(audio);
  if (it == timings.end()) throw ToolError("no narration timings for " + audio);
  return it->second;
}

ordered_json wordTimings(const std::vector<PrintedWord>& words, const SoundTiming& timing,
                         const std::string& audio) {
  // Starts are paired with words by index, so a differing count would give words the wrong times
  // or read past the end.
  if (timing.starts.size() != words.size())
    throw ToolError("word count of " + audio + " differs from its timings");
  ordered_json out = ordered_json::array();
  for (size_t i = 0; i < words.size(); ++i) {
    ordered_json word = {{"text", words[i].text}, {"start", roundMs(timing.starts[i])}};
    // The field is written only when true; its absence means the line goes on.
    if (words[i].newLine) word["newLine"] = true;
    out.push_back(word);
  }
  return out;
}

// Gives a choice's words the same type as those of a plain run, so wordTimings serves both. They
// never end a line.
std::vector<PrintedWord> printed(const Choice& choice) {
  std::vector<PrintedWord> words;
  for (const auto& w : choice.print) words.push_back({w, false});
  return words;
}

ordered_json choiceRecord(const Choice& choice, const TimingTable& timings) {
  ordered_json out = {
      {"text", choice.text},
      {"textTiming", wordTimings(printed(choice), timingOf(timings, choice.audio), choice.audio)},
      {"image", choice.image},
      {"audio", choice.audio}};
  // The two arrays are left out of the record, not written as null, when the script does not give
  // them.
  if (choice.letterArray) out["letterArray"] = *choice.letterArray;
  if (choice.phonicArray) out["phonicArray"] = *choice.phonicArray;
  return out;
}

ordered_json segmentRecord(const Segment& segment, const TimingTable& timings) {
  if (!segment.isBlank)
    return {{"isBlank", false},
            {"textTiming", wordTimings(segment.words, timingOf(timings, segment.audio), segment.audio)},
            {"audio", segment.audio}};
  ordered_json choices = ordered_json::array();
  for (const auto& c : segment.choices) choices.push_back(choiceRecord(c, timings));
  // A blank has no sound or words of its own, so these two fields stay empty and each choice
  // record carries its own.
  return {{"isBlank", true},
          {"blankSize", segment.blankSize},
          {"blankChoiceData", choices},
          {"textTiming", ordered_json::array()},
          {"audio", ""}};
}

ordered_json sceneRecord(const Scene& scene, const TimingTable& timings) {
  ordered_json text = ordered_json::array();
  for (const auto& s : scene.segments) text.push_back(segmentRecord(s, timings));
  return {{"name", scene.name},
          {"backgroundImage", scene.backgroundImage},
          {"introJSON", scene.introJSON},
          {"introSprites", scene.introSprites},
          {"introSound", scene.introSound},
          {"ghostSprites", scene.ghostSprites},
          {"textData", text},
          {"json", scene.json},
          {"spriteSheets", scene.spriteSheets},
          {"audio", scene.audio}};
}

void checkChoice(const Choice& choice) {
  std::string bare;
  // The picture name drops spaces: "ice cream" needs "word_icecream".
  for (char ch : choice.text)
    if (ch != ' ') bare += ch;
  const std::string where = "choice \"" + choice.text + "\": ";
  if (choice.image != "word_" + bare) throw ToolError(where + "picture must be named word_" + bare);
  if (choice.letterArray) {
    std::vector<std::string> letters;
    // Spaces are kept here, unlike in the picture name, so "ice cream" needs a " " entry between
    // "e" and "c".
    for (char ch : choice.text) letters.push_back(std::string(1, ch));
    if (*choice.letterArray != letters) throw ToolError(where + "letterArray must spell the word");
  }
  if (choice.phonicArray)
    for (int index : *choice.phonicArray)
      if (index != 1 && index != 2) throw ToolError(where + "phonic indexes are 1 or 2");
}

}  // namespace

void checkStoryScript(const StoryScript& script, const TimingTable& timings) {
  for (const auto& scene : script.scenes)
    for (const auto& segment : scene.segments) {
      // Called only for its throw; the timing itself is not used. Word counts are not compared
      // here but later, in wordTimings.
      if (!segment.isBlank) timingOf(timings, segment.audio);
      for (const auto& choice : segment.choices) {
        checkChoice(choice);
        timingOf(timings, choice.audio);
      }
    }
}

ordered_json storyData(const StoryScript& script, const TimingTable& timings) {
  ordered_json scenes = ordered_json::array();
  for (const auto& scene : script.scenes) scenes.push_back(sceneRecord(scene, timings));
  return scenes;
}

ordered_json clipDurations(const StoryScript& script, const TimingTable& timings) {
  ordered_json out = ordered_json::object();
  for (const auto& scene : script.scenes) {
    ordered_json clips = ordered_json::object();
    for (const auto& clip : sceneClips(scene)) {
      double seconds = 0;
      // Counts blanks only, because clip.choices has its entries by blank and not by segment. It
      // starts again at 0 for each clip.
      size_t blank = 0;
      for (const auto& segment : scene.segments) {
        const std::string& audio =
            segment.isBlank ? segment.choices[clip.choices[blank++]].audio : segment.audio;
        // Adds unrounded lengths and rounds the sum once, so rounding errors do not pile up.
        // Sounds of 1.2, 0.4 and 0.9 seconds make a clip of 2.5.
        seconds += timingOf(timings, audio).seconds;
      }
      clips[clip.name] = roundMs(seconds);
    }
    out[scene.id] = {{"intro", 0}, {"clips", clips}};
  }
  return out;
}

}  // namespace morglet::voice
