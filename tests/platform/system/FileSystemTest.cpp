/*
 * Checks file access and the JSON module registry on a temporary resource folder that brings its
 * own runtime. Paths come from the runtime's files, and the free functions in files do the reading
 * and writing. The registry turns a dotted module name into a path, parses the file and keeps the
 * result until it is unloaded, separately for each place a module is read from. Failures come back
 * as empty or false results, and for modules also as log lines, so tests of those set up a
 * LogCapture first.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ModuleRegistry.h"
#include "support/ResourceFolder.h"

using namespace platform;
using support::ResourceFolder;

namespace {

TEST(FileSystem, MissingResourceHasNoPathOtherFoldersAlwaysDo) {
  ResourceFolder f;
  f.writeText("here.txt", "x");
  EXPECT_TRUE(f.rt.files().pathForFile("here.txt").has_value());
  EXPECT_FALSE(f.rt.files().pathForFile("missing.txt").has_value());
  // A path in the documents folder is given before the file exists, since a new file needs a path
  // to be written to. For resources, the default place, a missing file gives none.
  auto doc = f.rt.files().pathForFile("app_states.txt", Directory::documents);
  ASSERT_TRUE(doc.has_value());
  EXPECT_TRUE(files::writeText(*doc, "AppUseCount=1"));
  EXPECT_EQ(files::readText(*doc), "AppUseCount=1");
}

TEST(FileSystem, FileOperations) {
  ResourceFolder f;
  const auto dir = files::join(f.rt.dataFolder(), "a/b");
  // Creates both levels, "a" and then "b" within it.
  EXPECT_TRUE(files::makeFolders(dir));
  EXPECT_TRUE(files::exists(dir));
  const auto one = files::join(dir, "one"), two = files::join(dir, "two");
  EXPECT_TRUE(files::writeText(one, "new"));
  EXPECT_TRUE(files::writeText(two, "old"));
  // The target already exists and is replaced, and the source name is gone afterwards, which
  // leaves "two" as the sole entry.
  EXPECT_TRUE(files::renameOver(one, two));
  EXPECT_EQ(files::readText(two), "new");
  EXPECT_EQ(files::list(dir), (std::vector<std::string>{"two"}));
  EXPECT_TRUE(files::remove(two));
  EXPECT_FALSE(files::exists(two));
  // A missing file gives no value, which keeps it distinct from an empty one.
  EXPECT_FALSE(files::readText(two).has_value());
  // Writing does not create the folders on the way; makeFolders() has to come first.
  EXPECT_FALSE(files::writeText(files::join(f.rt.dataFolder(), "no/such/folder/file"), "x"));
}

TEST(ModuleRegistry, DottedNamesAreFoldersAndModulesAreCachedUntilDropped) {
  ResourceFolder f;
  f.writeText("zadozudavu/star_sprite.json", R"({"v": 1})");
  auto first = f.rt.modules().require("zadozudavu.star_sprite");
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["v"], 1);
  f.writeText("zadozudavu/star_sprite.json", R"({"v": 2})");
  // The file now holds 2, but the cached module is returned until unload() makes the next
  // require() read the file again.
  EXPECT_EQ(f.rt.modules().require("zadozudavu.star_sprite"), first);
  f.rt.modules().unload("zadozudavu.star_sprite");
  EXPECT_EQ((*f.rt.modules().require("zadozudavu.star_sprite"))["v"], 2);
}

// A downloaded pack names its modules as the resource tree does: its copy must neither be served
// for the built-in one nor be confused with it in the cache.
TEST(ModuleRegistry, AModuleInAnotherPlaceIsReadFromThereAndCachedApart) {
  ResourceFolder f;
  LogCapture log;
  f.writeText("story/momo.json", R"({"v": "built-in"})");
  // The dotted name is resolved below this folder, so "story.momo" means
  // story_packs/momo/story/momo.json within documents.
  const FilePlace pack{.dir = Directory::documents, .folder = "story_packs/momo"};
  // The built-in module of that name exists, yet it does not stand in for the missing one.
  EXPECT_FALSE(f.rt.modules().require("story.momo", pack)) << "not in the pack yet";
  EXPECT_TRUE(log.contains("module 'story.momo' not found in story_packs/momo"));
  files::writeText(
      support::preparePath(f.rt.files().root(Directory::documents), "story_packs/momo/story/momo.json"),
      R"({"v": "pack"})");
  // Drops whatever the failed attempt may have left for this place, so the next require() looks at
  // the file just written.
  f.rt.modules().unload("story.momo", pack);
  EXPECT_EQ((*f.rt.modules().require("story.momo", pack))["v"], "pack");
  EXPECT_EQ((*f.rt.modules().require("story.momo"))["v"], "built-in");
  f.rt.modules().unload("story.momo", pack);
  EXPECT_FALSE(f.rt.modules().isLoaded("story.momo", pack));
  EXPECT_TRUE(f.rt.modules().isLoaded("story.momo")) << "dropping the pack's copy keeps the built-in one";
}

TEST(ModuleRegistry, MissingOrBrokenModulesGiveNoneAndALogLine) {
  ResourceFolder f;
  LogCapture log;
  f.writeText("broken.json", "{not json");
  EXPECT_FALSE(f.rt.modules().require("broken"));
  EXPECT_FALSE(f.rt.modules().require("absent"));
  EXPECT_TRUE(log.contains("'broken' is not valid JSON"));
  EXPECT_TRUE(log.contains("'absent' not found"));
}

// Copying, writing out or reading a module walks it recursively: one nested beyond any data of ours
// would run off the end of the stack.
TEST(ModuleRegistry, AModuleNestedDeeperThanAnyDataIsRefused) {
  ResourceFolder f;
  LogCapture log;
  // The brackets are balanced, so it is the depth alone that gets this refused: 100000 arrays
  // inside two objects.
  f.writeText("deep.json",
              R"({"config": {"kDeep": )" + std::string(100000, '[') + std::string(100000, ']') + "}}");
  // Exactly 256 levels, the deepest nesting that is still accepted.
  f.writeText("deepest.json", std::string(256, '[') + std::string(256, ']'));
  EXPECT_FALSE(f.rt.modules().require("deep"));
  EXPECT_TRUE(log.contains("'deep' is not valid JSON (or nests deeper than 256)"));
  EXPECT_TRUE(f.rt.modules().require("deepest"));
}

}  // namespace
