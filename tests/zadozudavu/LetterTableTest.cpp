/*
 * Checks how the row of a letter is found: built-in rows win, other letters come from
 * letter_table.json, and rows that disagree or are malformed are logged and not used. The table
 * tests write a table with writeLetterTable(), which also drops the loaded copy, and then ask
 * findLetterRow(), whose result is empty when no good row exists. ResourceTreeTest instead points
 * the runtime at a full resource tree and demands a row, a glyph and loadable sounds for the 52
 * letters, skipping itself when the tree has no table.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PuzzleFixture.h"
#include "platform/display/ImageSheet.h"
#include "zadozudavu/LetterDecorator.h"
#include "zadozudavu/LetterFiles.h"
#include "zadozudavu/LetterTable.h"

namespace zadozudavu {
namespace {

using namespace test;

class LetterTableTest : public PuzzleTest {};

TEST_F(LetterTableTest, RowsBeyondTheBuiltInOnesComeFromTheResourceTable) {
  // These letters have no built-in row, so equality shows that each field survived the way into
  // JSON and back, including a useGlasses key that is left out when false.
  EXPECT_EQ(findLetterRow("o"), extraRows().at("o"));
  EXPECT_EQ(findLetterRow("A"), extraRows().at("A"));
  EXPECT_TRUE(findLetterRow("w")->useGlasses);
  EXPECT_FALSE(findLetterRow("a")->useGlasses);
  EXPECT_FALSE(findLetterRow("q"));
  EXPECT_TRUE(log.contains("ERROR: LetterTable - no row for letter q"));
}

TEST_F(LetterTableTest, TableThatDisagreesWithABuiltInRowIsReportedAndTheBuiltInRowWins) {
  // "c" is given the row of "o", which differs from its built-in one, while "o" itself is correct,
  // so a single complaint is expected.
  nlohmann::json table = {{"c", rowJson(extraRows().at("o"))}, {"o", rowJson(extraRows().at("o"))}};
  writeLetterTable(table);
  EXPECT_EQ(findLetterRow("c")->phonics, (std::vector<std::string>{"phonic_s.mp3", "phonic_k.mp3"}));
  EXPECT_EQ(
      log.count(
          "ERROR: LetterTable - row for letter c differs from the built-in row; the built-in row is used"),
      1);
  // 35 is the built-in width; the row in the table says 39. This second lookup must not log again,
  // because the table is read and compared once and then kept.
  EXPECT_EQ(findLetterRow("c")->width, 35);
  EXPECT_EQ(log.count("differs from the built-in row"), 1) << "reported once per table read";
}

TEST_F(LetterTableTest, MalformedRowsAreSkippedWithAnErrorAndTheRestAreKept) {
  nlohmann::json good = rowJson(extraRows().at("o"));
  // Each bad row is a copy of a good one with a single field spoilt, so that field alone can be
  // the cause of the refusal.
  nlohmann::json fractional = good;
  fractional["eye1x"] = 1.5;
  nlohmann::json textWidth = good;
  textWidth["width"] = "39";
  nlohmann::json noPhonics = good;
  noPhonics.erase("phonics");
  nlohmann::json badGlasses = good;
  // A number is not accepted in place of a boolean, even though 1 would convert to true.
  badGlasses["useGlasses"] = 1;
  nlohmann::json beyondInt = good;
  // 3e9 is a whole number but exceeds 2147483647, the largest value of a 32-bit int.
  beyondInt["height"] = 3e9;
  writeLetterTable({{"o", good},
                    {"p", fractional},
                    {"r", textWidth},
                    {"s", noPhonics},
                    {"t", badGlasses},
                    {"u", "row"},
                    {"v", beyondInt}});
  EXPECT_EQ(findLetterRow("o"), extraRows().at("o"));
  for (const std::string letter : {"p", "r", "s", "t", "u", "v"}) {
    EXPECT_FALSE(findLetterRow(letter)) << letter;
    EXPECT_TRUE(log.contains("ERROR: LetterTable - bad row for letter " + letter)) << letter;
  }
  writeLetterTable(nlohmann::json::array());
  // "o" was found a moment ago, so this also shows that nothing of the previous table lingers once
  // a new one is written.
  EXPECT_FALSE(findLetterRow("o"));
  EXPECT_TRUE(findLetterRow("a")) << "the built-in rows need no table";
}

// Sizes become touch areas and eye positions: none may lie beyond what a glyph can need, nor be cast to
// an int that cannot hold it.
TEST_F(LetterTableTest, NumbersOutOfRangeMakeTheRowBad) {
  const nlohmann::json good = rowJson(extraRows().at("o"));
  struct Case {
    const char* key;
    nlohmann::json number;
  };
  nlohmann::json table = {{"o", good}};
  // Some of these fit an int without trouble, such as 1000001 and -1001, so the limits have to be
  // tighter than the type. Others could not be held at all: -2147483649 is one below the smallest
  // 32-bit int, and 1e19 exceeds even a signed 64-bit one.
  const Case cases[] = {{"eye1x", 1e308},         {"eye2y", -1e308}, {"width", 2147483647},
                        {"width", -2147483649LL}, {"width", -1},     {"height", 1000001},
                        {"actualHeight", 1e19},   {"eye1y", -1001}};
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    nlohmann::json row = good;
    row[cases[i].key] = cases[i].number;
    // The eight cases take the letters "p" to "w". They must have no built-in row, or that row
    // would be found despite the bad entry. Starting at "p", there is room for eleven cases before
    // the letters run out.
    letters.push_back(std::string(1, static_cast<char>('p' + i)));
    table[letters.back()] = row;
  }
  writeLetterTable(table);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_FALSE(findLetterRow(letters[i])) << cases[i].key << " " << cases[i].number;
    EXPECT_TRUE(log.contains("ERROR: LetterTable - bad row for letter " + letters[i])) << cases[i].key;
  }
  EXPECT_EQ(findLetterRow("o"), extraRows().at("o"));
}

// The resource tree that the content pipeline builds: every letter has its row, glyph and sounds.
class ResourceTreeTest : public PuzzleTest {
 protected:
  // By now the base constructor has built its small tree, and this replaces it as the resource
  // root. The environment variable takes precedence over the path compiled in.
  void SetUp() override {
    const char* given = std::getenv("MORGLET_RESOURCES_DIR");
    const std::string root = given ? given : MORGLET_RESOURCES_DIR;
    if (!platform::files::exists(platform::files::join(root, "zadozudavu/letter_table.json"))) {
      // Skipping in SetUp also keeps the test body from running, so a machine without the built
      // tree reports a skip and not a failure.
      GTEST_SKIP() << "no resource tree at " << root;
    }
    rt.files().setRoot(platform::Directory::resource, root);
    // A table loaded from the small tree would otherwise keep answering after the root has
    // changed.
    rt.modules().unload("zadozudavu.letter_table");
  }
  bool hasResource(const std::string& name) { return rt.files().pathForFile(name).has_value(); }
};

TEST_F(ResourceTreeTest, EveryLetterHasItsRowGlyphAndSounds) {
  std::string letters;
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  for (const char c : letters) {
    const std::string letter(1, c);
    const auto row = findLetterRow(letter);
    // This has to be an ASSERT because the row is dereferenced on the following lines.
    ASSERT_TRUE(row) << letter;
    EXPECT_EQ(row->height, 101) << letter;
    EXPECT_TRUE(row->actualHeight == 2 || row->actualHeight == 3 || row->actualHeight == 6) << letter;
    EXPECT_TRUE(hasResource(glyphFile(letter))) << letter;
    EXPECT_TRUE(hasResource(letterNameSoundFile(c))) << letter;
    ASSERT_FALSE(row->phonics.empty()) << letter;
    for (const auto& phonic : row->phonics)
      EXPECT_TRUE(hasResource(phonicSoundFile(phonic))) << letter << phonic;
    // The creature never goes on the stage; decorating it is enough to have its pictures and
    // sounds looked up.
    auto creature = platform::make<LetterDecorator>();
    ASSERT_TRUE(creature->decorate({.letter = letter})) << letter;
    for (const auto sound : creature->getLetterAudios()) EXPECT_TRUE(sound) << letter;
    EXPECT_TRUE(creature->getPhonicAudio()) << letter;
    // Cleaning up inside the loop keeps the creatures of 52 letters and their sounds from piling
    // up.
    creature->clean();
  }
  for (const std::string letter : {"c", "e", "g", "i", "o"}) {
    EXPECT_GE(findLetterRow(letter)->phonics.size(), 2u)
        << "the story asks for the second phonic of " << letter;
  }
  // This comes after all lookups and loads because the log gathers over the whole test: one
  // complaint about any letter fails it here.
  EXPECT_FALSE(log.contains("ERROR: ")) << "the table agrees with the built-in rows and every file loads";
  EXPECT_FALSE(log.contains("can't load"));
}

TEST_F(ResourceTreeTest, EyeSheetHasItsThreeFramesAndTheMaskAndGlassesExist) {
  const auto module = platform::parseSheetModule(*rt.modules().require(kEyeSheetModule));
  ASSERT_TRUE(module);
  // Parsing alone does not show that the frames exist, so each name is looked up in the parsed
  // sheet.
  for (const char* frame : {"eye", "eye_blink", "eye_pupil"})
    EXPECT_TRUE(module->getFrameIndex(frame)) << frame;
  for (const char* file : {kEyeSheetImage, kEyeMaskImage, kCreatureGlassesImage, kGlyphGlassesImage,
                           "zadozudavu/images/Hint_Arrow.png", "audio/SFX_KidsCheeringClapping.mp3"}) {
    EXPECT_TRUE(hasResource(file)) << file;
  }
}

}  // namespace
}  // namespace zadozudavu
