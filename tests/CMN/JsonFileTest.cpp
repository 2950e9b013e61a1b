/*
 * Checks saving and loading JSON in the app's folders, and the test for whether a file exists.
 * Values go out to the documents folder and are read back, while files of the resource folder are
 * written by the fixture and may only be read. Failures to load are expected to give an empty
 * result, and failures to save an error line.
 */
#include "CMN/KPUtil/JsonFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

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
  // The text breaks off after the key, and the result is the same as for a missing file.
  writeResource("broken.json", R"({"a": )");
  EXPECT_EQ(KPUtil::loadJSONFromFile("broken.json"), std::nullopt);
}

TEST_F(JsonFileTest, SavingNothingOrIntoTheReadOnlyResourceFolderIsAnError) {
  KPUtil::saveJSONIntoFile(std::nullopt, "none.json", false, platform::Directory::documents);
  EXPECT_TRUE(log.contains("ERROR: KPUtil.saveJSONIntoFile() no table passed. required param"));
  // Without a name and a folder the call falls back on json_data.txt in the resource folder, where
  // saving is refused.
  KPUtil::saveJSONIntoFile(Value{{"a", 1}});
  EXPECT_TRUE(log.contains("ERROR: KPUtil.saveJSONIntoFile() can't write json_data.txt: read-only folder"));
  // The refusal must come before the file is created, so not even an empty one is left behind.
  EXPECT_FALSE(platform::files::exists(platform::files::join(resources, "json_data.txt")));
  writeResource("shipped.json", "{}");
  KPUtil::saveJSONIntoFile(Value{{"a", 1}}, "shipped.json");
  // The old content shows that the file was not emptied before the save was refused.
  EXPECT_EQ(platform::files::readText(platform::files::join(resources, "shipped.json")), "{}");
}

TEST_F(JsonFileTest, OnlyAFileThatCanBeOpenedExists) {
  writeResource("there.txt", "");
  // An empty file counts as existing; a folder and an empty path, further down, do not.
  EXPECT_TRUE(KPUtil::doesFileExist(platform::files::join(resources, "there.txt")));
  EXPECT_FALSE(KPUtil::doesFileExist(platform::files::join(resources, "absent.txt")));
  EXPECT_FALSE(KPUtil::doesFileExist(resources));
  EXPECT_FALSE(KPUtil::doesFileExist(""));
}

// A resource tree may be made of links, but what a link leads to is read only when it is a regular
// file: a FIFO would wait for a writer for ever, and a device never ends.
TEST_F(JsonFileTest, OnlyARegularFileIsReadThoughALinkMayLeadToIt) {
  const auto resource = [&](const std::string& name) { return platform::files::join(resources, name); };
  writeResource("real.json", R"({"a": 1})");
  // These set-up steps must succeed: a link or FIFO that was not made would also load as nothing,
  // and the checks below would pass without testing it.
  ASSERT_EQ(::symlink(resource("real.json").c_str(), resource("linked.json").c_str()), 0);
  ASSERT_EQ(::mkfifo(resource("fifo.json").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", resource("zero.json").c_str()), 0);
  EXPECT_EQ(KPUtil::loadJSONFromFile("linked.json"), (Value{{"a", 1}}));
  EXPECT_EQ(KPUtil::loadJSONFromFile("fifo.json"), std::nullopt);
  EXPECT_EQ(KPUtil::loadJSONFromFile("zero.json"), std::nullopt);
}

}  // namespace
