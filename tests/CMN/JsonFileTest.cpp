#include "CMN/KPUtil/JsonFile.h"

#include <gtest/gtest.h>

#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using platform::json::Value;

class JsonFileTest : public cmn::testing::KitTest {};

TEST_F(JsonFileTest, SavesAndLoadsAValueInTheDocumentsFolder) {
  const Value value = {{"title", "Morglet"}, {"pages", 3}, {"words", {"cat", "hat"}}};
  KPUtil::saveJSONIntoFile(value, "story.json", false, platform::Directory::documents);
  EXPECT_EQ(KPUtil::loadJSONFromFile("story.json", platform::Directory::documents), value);
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.saveJSONIntoFile() story.json"));
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.loadJSONFromFile() story.json"));
}

TEST_F(JsonFileTest, ReadsStringFilesFromTheResourceFolderByDefault) {
  writeResource("lang_fr.json", R"({"rating_title2": "Tu aimes ?"})");
  EXPECT_EQ(KPUtil::loadJSONFromFile("lang_fr.json"), (Value{{"rating_title2", "Tu aimes ?"}}));
}

TEST_F(JsonFileTest, AMissingFileOrTextThatIsNoJsonLoadsAsNothing) {
  EXPECT_EQ(KPUtil::loadJSONFromFile("absent.json"), std::nullopt);
  writeResource("broken.json", R"({"a": )");
  EXPECT_EQ(KPUtil::loadJSONFromFile("broken.json"), std::nullopt);
}

TEST_F(JsonFileTest, SavingNothingOrIntoTheReadOnlyResourceFolderIsAnError) {
  KPUtil::saveJSONIntoFile(std::nullopt, "none.json", false, platform::Directory::documents);
  EXPECT_TRUE(log.contains("ERROR: KPUtil.saveJSONIntoFile() no table passed. required param"));
  KPUtil::saveJSONIntoFile(Value{{"a", 1}});
  EXPECT_TRUE(log.contains("ERROR: KPUtil.saveJSONIntoFile() can't write json_data.txt: read-only folder"));
  EXPECT_FALSE(platform::files::exists(platform::files::join(resources, "json_data.txt")));
  writeResource("shipped.json", "{}");
  KPUtil::saveJSONIntoFile(Value{{"a", 1}}, "shipped.json");
  EXPECT_EQ(platform::files::readText(platform::files::join(resources, "shipped.json")), "{}");
}

TEST_F(JsonFileTest, OnlyAFileThatCanBeOpenedExists) {
  writeResource("there.txt", "");
  EXPECT_TRUE(KPUtil::doesFileExist(platform::files::join(resources, "there.txt")));
  EXPECT_FALSE(KPUtil::doesFileExist(platform::files::join(resources, "absent.txt")));
  EXPECT_FALSE(KPUtil::doesFileExist(resources));
  EXPECT_FALSE(KPUtil::doesFileExist(""));
}

}  // namespace
