/*
 * Tests the reader that turns a story data module into scene records, and the two names worked out
 * from a filled-in scene. The fixture tests write JSON files as resources and load them by module
 * name, without the extension. They then check either the structure that comes back or an empty
 * result together with an error line in the log. The last test needs no files: it builds segments
 * in memory and compares the clip name and background file they give.
 */
#include "app/StoryData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CMN/KitTest.h"
#include "platform/core/Runtime.h"
#include "platform/system/ModuleRegistry.h"

using app::SceneRecord;
using app::TextSegment;
using app::WordChoice;

namespace {

// One scene with one printed run and one open blank. The blank has no "text" of its own, and of
// its two choices only "cat" carries letterArray and phonicArray, so optional fields are read both
// when present and when absent.
constexpr const char* kStory = R"([{
  "name": "Bedtime", "backgroundImage": "images/bg_room.jpg", "introJSON": "story/scene1_intro.json",
  "introSprites": ["frank_sprites", "act1_sprites"], "introSound": "",
  "ghostSprites": "act1_ghost_sprites", "json": "story/scene1_", "spriteSheets": ["frank_sprites"],
  "audio": "audio/scene1_clip_",
  "textData": [
    {"isBlank": false, "audio": "audio/pt1.mp3",
     "textTiming": [{"text": "Pip", "start": 0}, {"text": "hugged", "start": 0.4, "newLine": true}]},
    {"isBlank": true, "blankSize": 7, "textTiming": [], "audio": "",
     "blankChoiceData": [
       {"text": "teddy bear", "image": "word_teddybear", "audio": "audio/w_teddybear.mp3",
        "textTiming": [{"text": "teddy", "start": 0}, {"text": "bear.", "start": 0.3}]},
       {"text": "cat", "image": "word_cat", "audio": "audio/w_cat.mp3", "textTiming": [{"text": "cat.", "start": 0}],
        "letterArray": ["c", "a", "t"], "phonicArray": [2, 1, 1, 1]}]}
  ]
}])";

class StoryDataTest : public cmn::testing::KitTest {
 protected:
  // GoogleTest builds a new fixture for each test, so the file is in place before any test body
  // runs.
  StoryDataTest() { writeResource("story_test_data.json", kStory); }
};

// Fills a blank by copying the choice's word, timing and sound into it. The choice may be an
// element of the blank's own blankChoiceData, as in the test below: that list is not touched here,
// so the reference stays valid through all three copies.
void choose(TextSegment& blank, const WordChoice& choice) {
  blank.text = choice.text;
  blank.textTiming = choice.textTiming;
  blank.audio = choice.audio;
}

TEST_F(StoryDataTest, ReadsEveryFieldAndEachLoadIsAStructureOfItsOwn) {
  auto first = app::loadStoryData("story_test_data");
  // An ASSERT, because the lines below index into the list and must not run on an empty one.
  ASSERT_EQ(first.size(), 1u);
  const SceneRecord& scene = first[0];
  EXPECT_EQ(scene.introSprites, (std::vector<std::string>{"frank_sprites", "act1_sprites"}));
  EXPECT_EQ(scene.json, "story/scene1_");
  ASSERT_EQ(scene.textData.size(), 2u);
  // "newLine" stands only on the second word in the data, so this pair checks the value read and
  // the default of false.
  EXPECT_TRUE(scene.textData[0].textTiming[1].newLine);
  EXPECT_FALSE(scene.textData[0].textTiming[0].newLine);
  const TextSegment& blank = scene.textData[1];
  EXPECT_TRUE(blank.isOpenBlank());
  // text is an optional: an open blank has no word at all, which is different from an empty one.
  EXPECT_FALSE(blank.text);
  EXPECT_EQ(blank.blankSize, 7);
  ASSERT_EQ(blank.blankChoiceData.size(), 2u);
  EXPECT_FALSE(blank.blankChoiceData[0].letterArray);
  EXPECT_EQ(blank.blankChoiceData[1].phonicArray, (std::vector<int>{2, 1, 1, 1}));

  // The chosen word's text is "cat" while its timing prints "cat." with a full stop, so the clip
  // name shows which of the two it is made from.
  choose(first[0].textData[1], first[0].textData[1].blankChoiceData[1]);
  EXPECT_EQ(app::clipNameOf(first[0]), "cat") << "the bare word, not the printed \"cat.\"";
  // Loaded after the first result was changed. If both loads shared their records, this blank
  // would already hold "cat".
  const auto second = app::loadStoryData("story_test_data");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_TRUE(second[0].textData[1].isOpenBlank()) << "filling a blank in one load leaves the other open";
  EXPECT_FALSE(second[0].textData[1].text);
}

// One name has no file. The other six fail at different depths: the root is a record, a flag is
// text, the JSON is cut short, lists nest a thousand deep, a segment is a list, and a choice is a
// bare string. In each case the caller gets an empty list and no partly read scene.
TEST_F(StoryDataTest, AMissingOrMalformedModuleGivesNoScenesAndAnErrorLine) {
  writeResource("story_object.json", R"({"scenes": []})");
  writeResource("story_badfield.json", R"([{"name": "x", "textData": [{"isBlank": "yes"}]}])");
  writeResource("story_badjson.json", "[{");
  // The brackets balance, so this text is not cut short like the one above; what is wrong is its
  // depth and the lack of any scene record.
  writeResource("story_deep.json", std::string(1000, '[') + std::string(1000, ']'));
  writeResource("story_listsegment.json", R"([{"name": "x", "textData": [[]]}])");
  writeResource("story_textchoice.json",
                R"([{"textData": [{"isBlank": true, "blankChoiceData": ["cat"]}]}])");
  for (const char* name : {"story_missing", "story_object", "story_badfield", "story_badjson", "story_deep",
                           "story_listsegment", "story_textchoice"}) {
    // Without this, the error line of the previous name would satisfy the check for the next one.
    log.clear();
    EXPECT_TRUE(app::loadStoryData(name).empty()) << name;
    EXPECT_TRUE(log.contains("ERROR: loadStoryData() ")) << name;
  }
}

// Numbers drive what the play scene builds (a text of blankSize underscores, timers at each start), so
// one beyond what any story needs makes the whole module malformed rather than the app huge or slow.
TEST_F(StoryDataTest, ANumberOutOfRangeMakesTheModuleMalformed) {
  // Puts three fragments, each a whole "key": value pair without a comma, into one otherwise valid
  // story. With the three good fragments below, the segment has blankSize 7 and one choice "cat"
  // with phonicArray [1, 2], whose single word starts at 0.25.
  const auto story = [](const std::string& blank, const std::string& timing, const std::string& choice) {
    return R"([{"textData": [{"isBlank": true, )" + blank + R"(, "blankChoiceData": [{"text": "cat", )" +
           choice + R"(, "textTiming": [{"text": "cat.", )" + timing + "}]}]}]}]";
  };
  // In each refused case one fragment is bad and the other two are good, so the refusal can be
  // traced to a single number.
  struct Case {
    std::string blank, timing, choice;
  };
  const std::string deepList = std::string(200, '[') + std::string(200, ']');  // a list in a number's place
  const std::string okBlank = R"("blankSize": 7)", okTiming = R"("start": 0.25)",
                    okChoice = R"("phonicArray": [1, 2])";
  // The limits go beyond what the type can hold: 200000000 fits an int and is still refused.
  // 2147483647 is the largest 32-bit int and -2147483649 is one below the smallest. 4294967297 is
  // 2^32 + 1, which would turn into a harmless looking 1 if it were cut to 32 bits before the
  // check. 4.5 is in range but not whole, and a phonic entry of 0 is refused as well.
  for (const Case& c : std::vector<Case>{{R"("blankSize": 200000000)", okTiming, okChoice},
                                         {R"("blankSize": 2147483647)", okTiming, okChoice},
                                         {R"("blankSize": -2147483649)", okTiming, okChoice},
                                         {R"("blankSize": -1)", okTiming, okChoice},
                                         {R"("blankSize": 1e308)", okTiming, okChoice},
                                         {R"("blankSize": 4.5)", okTiming, okChoice},
                                         {okBlank, R"("start": 1e308)", okChoice},
                                         {okBlank, R"("start": -1e308)", okChoice},
                                         {okBlank, R"("start": -0.5)", okChoice},
                                         {okBlank, okTiming, R"("phonicArray": [1, 0])"},
                                         {okBlank, okTiming, R"("phonicArray": [4294967297])"},
                                         {okBlank, okTiming, R"("phonicArray": [1e308])"},
                                         {R"("blankSize": )" + deepList, okTiming, okChoice}}) {
    writeResource("story_numbers.json", story(c.blank, c.timing, c.choice));
    // All cases share one module name, so the module of the previous case is unloaded before the
    // new text is read.
    platform::Runtime::current().modules().unload("story_numbers");
    log.clear();
    // The nested list alone is 400 characters long, so the failure message is cut to 80.
    const std::string shown = (c.blank + c.timing + c.choice).substr(0, 80);
    EXPECT_TRUE(app::loadStoryData("story_numbers").empty()) << shown;
    EXPECT_TRUE(log.contains("malformed story data module story_numbers")) << shown;
  }
  // The same template with three large numbers at once must load, which shows that the refusals
  // above come from the values and not from the shape of the text.
  writeResource("story_numbers.json",
                story(R"("blankSize": 1000)", R"("start": 86400)", R"("phonicArray": [1000])"));
  platform::Runtime::current().modules().unload("story_numbers");
  const auto widest = app::loadStoryData("story_numbers");
  ASSERT_EQ(widest.size(), 1u) << "the widest numbers the reader takes";
  EXPECT_EQ(widest[0].textData[0].blankSize, 1000);
}

// Only filled blanks add to the clip name. Printed runs and open blanks add nothing, and a blank
// marked as background gives the background file instead of a part of the name.
TEST(ClipName, JoinsTheChosenWordsInTextOrderWithoutSpacesInLowerCase) {
  const TextSegment run{.textTiming = {{"Pip", 0}}, .audio = "a.mp3"};
  // Makes a blank that already has its word, the state a segment is in after a choice.
  auto blank = [](const char* word, bool background = false) {
    TextSegment b{.isBlank = true, .text = std::string(word), .isBackground = background};
    b.textTiming = {{word, 0}};
    return b;
  };
  struct Case {
    std::vector<TextSegment> textData;
    std::string clipName;
    std::optional<std::string> background;
  };
  // "milk" and "red bus" give "milkredbus". Tabs and outer spaces go too, so " Sea\tHorse " gives
  // "seahorse". With "kite" and the background "Night Sky", the clip name stays "kite" and the
  // file is "bg_nightsky.jpg".
  const std::vector<Case> cases = {
      {{run, blank("teddy bear"), run}, "teddybear", std::nullopt},
      {{run, blank("milk"), run, blank("red bus")}, "milkredbus", std::nullopt},
      {{blank(" Sea\tHorse ")}, "seahorse", std::nullopt},
      {{run, blank("kite"), blank("Night Sky", true)}, "kite", "bg_nightsky.jpg"},
      {{run}, "", std::nullopt},
      {{run, {.isBlank = true, .blankSize = 4}}, "", std::nullopt},
  };
  for (const auto& c : cases) {
    const SceneRecord scene{.textData = c.textData};
    EXPECT_EQ(app::clipNameOf(scene), c.clipName);
    EXPECT_EQ(app::backgroundFileOf(scene), c.background) << c.clipName;
  }
}

}  // namespace
