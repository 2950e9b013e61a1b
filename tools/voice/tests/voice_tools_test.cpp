/*
 * Checks the text, delay, layout and story data helpers on small inputs built in memory, with no
 * speech engine or audio file. The clip name, layout and story data tests share one scene, built
 * anew by each call, so a test can alter its copy freely. The layout test also needs the game font
 * on disk and is skipped without it. Refusals are expected as ToolError, which the tools turn into
 * a failed build step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "lib/clip_names.h"
#include "lib/mp3_delay.h"
#include "lib/spoken_text.h"
#include "lib/story_data.h"
#include "lib/text_layout.h"
#include "lib/tool_error.h"

namespace morglet::voice {
namespace {

constexpr const char* kGameFont = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";

// The "é" takes two bytes in UTF-8 but counts as one character: "café" starts at 8 with length 4,
// so "time." starts at 8 + 4 + 1 = 13. Counting bytes would give 14.
TEST(SpokenText, CountsPositionsInCharactersFromOne) {
  const SpokenText spoken = joinWords({"It", "was", "café", "time."});
  EXPECT_EQ(spoken.text, "It was café time.");
  EXPECT_EQ(spoken.positions, (std::vector<int>{1, 4, 8, 13}));
  EXPECT_EQ(spoken.lengths, (std::vector<int>{2, 3, 4, 5}));
}

// Events hold position, length and sample. The words start at 1, 5 and 10, so the events at 7 and
// 9 match none of them; taken by order, "home" would wrongly get 1200.
TEST(SpokenText, MatchesEventsToWordsByPositionNotByOrder) {
  const SpokenText spoken = joinWords({"red", "bus.", "home"});
  // A second event inside "bus." and one pointing between words must not shift "home".
  const std::vector<WordEvent> events = {{1, 3, 0}, {5, 2, 900}, {7, 2, 1200}, {9, 1, 1300}, {10, 4, 2000}};
  EXPECT_EQ(wordStartSamples(spoken, events), (std::vector<size_t>{0, 900, 2000}));
}

TEST(SpokenText, RefusesAWordWithoutEventOrStartsThatDoNotRise) {
  const SpokenText spoken = joinWords({"milk", "and", "tea"});
  // No event points at 6, where "and" starts.
  EXPECT_THROW(wordStartSamples(spoken, {{1, 4, 0}, {10, 3, 500}}), ToolError);
  // Here "and" and "tea" both start at sample 700; equal starts are refused as well as falling
  // ones.
  EXPECT_THROW(wordStartSamples(spoken, {{1, 4, 0}, {6, 3, 700}, {10, 3, 700}}), ToolError);
}

// Noise lines up with itself at one shift only, which makes the expected lag unambiguous, and the
// fixed seed repeats the same samples on each run. The copy gets 1105 zeros in front and 600
// behind, like padding around decoded sound. The search limit of 4410 samples is 0.2 s at 22050
// Hz.
TEST(Mp3Delay, FindsTheLagOfADelayedCopy) {
  Pcm source{22050, {}};
  std::mt19937 noise(7);
  for (int i = 0; i < 22050; ++i) source.samples.push_back(int16_t(int(noise() % 20000) - 10000));
  Pcm decoded{22050, std::vector<int16_t>(1105, 0)};
  decoded.samples.insert(decoded.samples.end(), source.samples.begin(), source.samples.end());
  decoded.samples.resize(decoded.samples.size() + 600, 0);
  EXPECT_EQ(measureDelay(source, decoded, 4410), 1105u);

  // Reversed noise has the same length and loudness but matches the source at no lag, so a delay
  // must be refused rather than guessed.
  Pcm other = source;
  std::reverse(other.samples.begin(), other.samples.end());
  EXPECT_THROW(measureDelay(source, other, 4410), ToolError);
}

// Reads "Mum made / Pip a cup of warm [milk or cocoa] and a [red bus.]", with the line break after
// "made". The second blank has a single choice of two words, which exercises the joining of names
// and the timing of more than one word. Other tests rely on these word counts and segment
// positions.
Scene twoBlankScene() {
  Scene scene;
  scene.id = "scene2";
  Segment run1{false, splitPlainText("Mum made\nPip a cup of warm"), "a1.mp3", 0, {}};
  Segment blank1{true,
                 {},
                 "",
                 4,
                 {{"milk", {"milk"}, "word_milk", "m.mp3", {}, {}},
                  {"cocoa", {"cocoa"}, "word_cocoa", "c.mp3", {}, {}}}};
  Segment run2{false, splitPlainText("and a"), "a2.mp3", 0, {}};
  Segment blank2{true, {}, "", 7, {{"red bus", {"red", "bus."}, "word_redbus", "r.mp3", {}, {}}}};
  scene.segments = {run1, blank1, run2, blank2};
  return scene;
}

// Two choices times one give two names, and "red bus" loses its inner space.
TEST(ClipNames, JoinChoicesInTextOrderWithoutSpaces) {
  std::vector<std::string> names;
  for (const auto& clip : sceneClips(twoBlankScene())) names.push_back(clip.name);
  EXPECT_EQ(names, (std::vector<std::string>{"milkredbus", "cocoaredbus"}));
}

TEST(TextLayout, MasksPlainWordsShowsBlanksAndBreaksOnlyAfterNewLine) {
  if (!std::filesystem::exists(kGameFont)) GTEST_SKIP() << "game font not installed";
  const FontMeter meter(kGameFont, 18);
  const Scene scene = twoBlankScene();

  // Blank one is filled with choice 1, cocoa, and blank two is open. The open blank masks the
  // plain words, while the chosen word stays readable.
  const auto masked = layoutScene(scene, {false, true}, {1, 0}, meter, 3.6);
  ASSERT_EQ(masked.size(), 2u);
  EXPECT_EQ(masked[0].words, (std::vector<std::string>{"***", "****"}));
  EXPECT_EQ(masked[1].words,
            (std::vector<std::string>{"***", "*", "***", "**", "****", "cocoa", "***", "*", "_______"}));

  // With both blanks filled nothing is masked. The width counts gaps between words only, so a line
  // of two words has one gap and none at its end.
  const auto read = layoutScene(scene, {false, false}, {0, 0}, meter, 3.6);
  EXPECT_EQ(read[1].words.back(), "bus.");
  EXPECT_NEAR(read[0].width, meter.width("Mum") + 3.6 + meter.width("made"), 1e-9);

  EXPECT_TRUE(checkSceneLayout(scene, meter, 3.6, 440).problems.empty());
  // Blank one open, milk or cocoa, times blank two open or chosen: line 2 of each of the 6 states.
  EXPECT_EQ(checkSceneLayout(scene, meter, 3.6, 100).problems.size(), 6u);
}

TEST(StoryData, RefusesChoicesThatDoNotFitTheirWord) {
  Scene scene = twoBlankScene();
  // Each sound has one start per word: seven for the first run, one for each drink, two for "and
  // a" and two for "red bus."
  const TimingTable timings = {{"a1.mp3", {{0, 0.2, 0.4, 0.5, 0.6, 0.7, 0.8}, 1}},
                               {"m.mp3", {{0}, 0.5}},
                               {"c.mp3", {{0}, 0.5}},
                               {"a2.mp3", {{0, 0.3}, 0.6}},
                               {"r.mp3", {{0, 0.25}, 0.7}}};
  const StoryScript good{"story", {scene}};
  EXPECT_NO_THROW(checkStoryScript(good, timings));
  const auto data = storyData(good, timings);
  // Entry 1 of the first run is "made", the word before the line break. Segment 3 is the second
  // blank, where entry 1 is "bus.", starting at 0.25.
  EXPECT_EQ(data[0]["textData"][0]["textTiming"][1]["newLine"], true);
  EXPECT_EQ(data[0]["textData"][3]["blankChoiceData"][0]["textTiming"][1]["start"], 0.25);

  // Each bad case starts from a copy of the accepted script and changes one thing, so the refusal
  // can only come from that change.
  StoryScript badImage = good;
  badImage.scenes[0].segments[1].choices[0].image = "word_milk2";
  EXPECT_THROW(checkStoryScript(badImage, timings), ToolError);

  StoryScript badLetters = good;
  // These letters leave out the "i" of "milk".
  badLetters.scenes[0].segments[1].choices[0].letterArray = std::vector<std::string>{"m", "l", "k"};
  EXPECT_THROW(checkStoryScript(badLetters, timings), ToolError);

  // One start is left for the two words "red" and "bus.", and storyData itself must refuse the
  // mismatch.
  TimingTable short_ = timings;
  short_["r.mp3"].starts = {0};
  EXPECT_THROW(storyData(good, short_), ToolError);
}

}  // namespace
}  // namespace morglet::voice
