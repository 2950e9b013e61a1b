/*
 * Checks the text format in which flat tables are saved, "key=value," for each entry, and how
 * forgiving the loader is with text that does not follow it. Some tests save a table and compare
 * the raw text or load it back; others plant text by hand and only load. Numbers lose their type
 * on the way and return as text, which tableNumber turns back into a number on demand. Failed
 * saves are observed through the log.
 */
#include "CMN/KPUtil/TableFile.h"

#include <gtest/gtest.h>

#include "CMN/KPUtil/Numbers.h"
#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using KPUtil::Table;

class TableFileTest : public cmn::testing::KitTest {
 protected:
  // Puts raw text in the documents folder without going through saveTableIntoFile, so the loader
  // can meet text that no save would write.
  void writeDocument(const std::string& name, const std::string& text) {
    platform::files::writeText(documentsPath(name), text);
  }
};

TEST_F(TableFileTest, WritesOneEntryPerKeyEachEndedByACommaOnOneLine) {
  KPUtil::saveTableIntoFile(Table{{"AppUseCount", 3.0}, {"AppFirstUseTime", 1767225600.0}}, "app_states.txt");
  const std::string text = documentsText("app_states.txt");
  // Either order of the two entries is accepted.
  EXPECT_TRUE(text == "AppUseCount=3,AppFirstUseTime=1767225600," ||
              text == "AppFirstUseTime=1767225600,AppUseCount=3,")
      << text;
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.saveTableIntoFile() app_states.txt"));
}

TEST_F(TableFileTest, WritesNumbersInShortDecimalFormAndFlagsAsWords) {
  KPUtil::saveTableIntoFile(
      Table{{"third", 1.0 / 3}, {"version", 1.02}, {"WontRateApp", true}, {"name", std::string("Ann")}},
      "mixed.txt");
  // One third is written with 14 digits and 1.02 without any rounding noise.
  EXPECT_EQ(documentsText("mixed.txt"), "WontRateApp=true,name=Ann,third=0.33333333333333,version=1.02,");
}

TEST_F(TableFileTest, AnEmptyTableIsAZeroByteFileAndReadsBackAsAnEmptyTable) {
  KPUtil::saveTableIntoFile(Table{}, "empty.txt");
  EXPECT_EQ(documentsText("empty.txt"), "");
  // An empty file gives an empty table, not the std::nullopt of a missing file, so callers can
  // tell "nothing saved" from "saved with no entries".
  EXPECT_EQ(KPUtil::loadTableFromFile("empty.txt"), Table{});
}

TEST_F(TableFileTest, ReadsFlagsAsFlagsAndEverythingElseAsText) {
  KPUtil::saveTableIntoFile(Table{{"WontRateApp", true}, {"Muted", false}, {"Count", 7.0}}, "flags.txt");
  // The words true and false come back as flags, while 7.0 was written as 7 and comes back as the
  // string "7".
  EXPECT_EQ(KPUtil::loadTableFromFile("flags.txt"),
            (Table{{"WontRateApp", true}, {"Muted", false}, {"Count", std::string("7")}}));
}

TEST_F(TableFileTest, SkipsPiecesWithoutAKeyOrAValueAndCutsValuesAtTheirFirstEquals) {
  writeDocument("odd.txt", "a=1,b=x=y,c=,=d");
  // "b=x=y" keeps only x, "c=" has no value and "=d" no key, so two of the four pieces survive.
  EXPECT_EQ(KPUtil::loadTableFromFile("odd.txt"), (Table{{"a", std::string("1")}, {"b", std::string("x")}}));
}

TEST_F(TableFileTest, TextThatIsNoTableFileStillLoads) {
  writeDocument("junk.txt", ",,=,==,\n\xff\xfe,x");
  EXPECT_EQ(KPUtil::loadTableFromFile("junk.txt"), Table{});
  writeDocument("later.txt", "k=1,k=2,");
  // When a key occurs twice the later entry wins.
  EXPECT_EQ(KPUtil::loadTableFromFile("later.txt"), (Table{{"k", std::string("2")}}));
}

TEST_F(TableFileTest, AMissingFileLoadsAsNothing) {
  EXPECT_EQ(KPUtil::loadTableFromFile("absent.txt"), std::nullopt);
}

TEST_F(TableFileTest, ATextThatIsNoNumberCountsAsNoNumber) {
  writeDocument("states.txt", "AppUseCount=abc,Good=12,");
  const auto table = KPUtil::loadTableFromFile("states.txt");
  ASSERT_TRUE(table);
  // Text that is no number and an absent key give the same std::nullopt, so this result alone does
  // not tell them apart.
  EXPECT_EQ(KPUtil::tableNumber(*table, "AppUseCount"), std::nullopt);
  EXPECT_EQ(KPUtil::tableNumber(*table, "Good"), 12);
  EXPECT_EQ(KPUtil::tableNumber(*table, "Missing"), std::nullopt);
}

TEST_F(TableFileTest, SavingNoTableIsAnErrorAndWritesNothing) {
  // Unlike an empty table, which makes a zero-byte file, no table at all must not create the file.
  KPUtil::saveTableIntoFile(std::nullopt, "none.txt");
  EXPECT_TRUE(log.contains("ERROR: KPUtil.saveTableIntoFile() no table passed. required param"));
  EXPECT_FALSE(platform::files::exists(documentsPath("none.txt")));
}

TEST_F(TableFileTest, AnotherFolderCanBeNamed) {
  cmn::testing::TempFolder external;
  // assetDir takes either a path, as here, or one of the platform's directories, as further down.
  const KPUtil::TableFileOptions there{.assetDir = external.path()};
  KPUtil::saveTableIntoFile(Table{{"k", 1.0}}, "ext.txt", false, there);
  EXPECT_EQ(platform::files::readText(external.file("ext.txt")), "k=1,");
  EXPECT_EQ(KPUtil::loadTableFromFile("ext.txt", there), (Table{{"k", std::string("1")}}));
  // The same name without the option is looked up in the default folder, where nothing was saved.
  EXPECT_EQ(KPUtil::loadTableFromFile("ext.txt"), std::nullopt);

  KPUtil::saveTableIntoFile(Table{{"k", 1.0}}, "c.txt", false, {.assetDir = platform::Directory::caches});
  EXPECT_EQ(KPUtil::loadTableFromFile("c.txt", {.assetDir = platform::Directory::caches}),
            (Table{{"k", std::string("1")}}));
}

TEST_F(TableFileTest, AFolderThatCannotBeWrittenIsAnErrorAndNothingElse) {
  KPUtil::saveTableIntoFile(Table{{"k", 1.0}}, "x.txt", false, {.assetDir = std::string("/no/such/folder")});
  EXPECT_TRUE(log.contains("ERROR: KPUtil.saveTableIntoFile() can't write x.txt"));
  KPUtil::saveTableIntoFile(Table{{"k", 1.0}}, "x.txt", false, {.assetDir = platform::Directory::resource});
  // The log keeps the line from the first save, so the count of 2 means one more error from the
  // resource directory.
  EXPECT_EQ(log.count("ERROR: KPUtil.saveTableIntoFile() can't write x.txt"), 2);
}

}  // namespace
