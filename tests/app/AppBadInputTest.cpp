// The built program given bad surroundings: a broken state file, a documents folder it cannot use, a
// string table that is not JSON. Each run says what is wrong in one line and still opens the story
// selector; only a missing resource tree ends the run, with a message and a failing exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "AppRun.h"
#include "CMN/KPUtil/SplitString.h"
#include "CMN/KitTest.h"

#ifndef MORGLET_RESOURCES_DIR
#error "MORGLET_RESOURCES_DIR names the resource tree of this build"
#endif

namespace {

using app::testing::AppRun;
using app::testing::runApp;
namespace files = platform::files;

class AppBadInputTest : public ::testing::Test {
 protected:
  // A headless run whose screenshots show which scenes it reached.
  // A run that hangs is stopped after a while and fails.
  AppRun run(const std::string& extra = "") const {
    AppRun result = runApp("--headless --window 480x320 --run-for 500 --data-dir '" + data.path() +
                               "' --screenshots '" + shots() + "' " + extra,
                           "timeout 60");
    if (result.status != 0) ADD_FAILURE() << "exit status " << result.status << "\n" << result.output;
    return result;
  }
  std::string shots() const { return data.file("shots"); }
  std::string documents() const { return data.file("Documents"); }
  std::string stateFile() const { return documents() + "/app_states.txt"; }
  bool reachedTheSelector() const { return files::exists(shots() + "/001-StorySelectorScene.png"); }

  // The entries of the state file, sorted, with the digits of a time replaced by "T".
  std::vector<std::string> stateEntries() const {
    auto entries = CMN::KPUtil::splitString(files::readText(stateFile()).value_or(""), ",");
    for (auto& entry : entries) {
      if (entry.starts_with("AppFirstUseTime=1") && entry.size() == 26) entry = "AppFirstUseTime=T";
    }
    std::ranges::sort(entries);
    return entries;
  }

  cmn::testing::TempFolder data;
};

std::string junk() {
  std::mt19937 random(7);
  std::string bytes;
  for (int i = 0; i < 512; ++i) bytes += static_cast<char>(random() & 0xff);
  return bytes + "=,=\n,AppUseCount=,=3,";
}

constexpr const char* kUnreadableCount =
    "ERROR: appStateUtil.incrementAppUseCount() - app_states.txt holds no use count that reads as a whole "
    "number; counting again from 1";

TEST_F(AppBadInputTest, AStateFileWithoutAReadableCountStartsCountingAgainFromACleanRecord) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"binary junk", junk(), {"AppFirstUseTime=T", "AppUseCount=1"}},
      {"a count that is not a number",
       "AppUseCount=abc,AppFirstUseTime=1000,",
       {"AppFirstUseTime=1000", "AppUseCount=1"}},
      {"a negative count", "AppUseCount=-7,", {"AppFirstUseTime=T", "AppUseCount=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files::remove(shots());
    files::makeFolders(documents());
    files::writeText(stateFile(), c.text);
    const AppRun result = run();
    EXPECT_NE(result.output.find(kUnreadableCount), std::string::npos) << result.output;
    EXPECT_EQ(stateEntries(), c.after);
    EXPECT_TRUE(reachedTheSelector());
  }
}

// A documents folder the app cannot use as it is: made by `prepare` from the folder's path, with the
// line the run must print.
struct BadDocuments {
  const char* name;
  std::function<void(const std::string& documents)> prepare;
  const char* line;
  bool showsOnlyWithoutRoot = false;
};

void PrintTo(const BadDocuments& bad, std::ostream* out) {
  *out << bad.name;
}

class UnsavableDocumentsTest : public AppBadInputTest, public ::testing::WithParamInterface<BadDocuments> {
 protected:
  ~UnsavableDocumentsTest() override { ::chmod(documents().c_str(), 0755); }
};

TEST_P(UnsavableDocumentsTest, SavingFailsWithAnErrorLineAndTheAppStillStarts) {
  if (GetParam().showsOnlyWithoutRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads and writes any folder";
  GetParam().prepare(documents());
  const AppRun result = run();
  EXPECT_NE(result.output.find(GetParam().line), std::string::npos) << result.output;
  EXPECT_TRUE(reachedTheSelector());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsavableDocumentsTest,
    ::testing::Values(BadDocuments{
        "AFileWhereTheDocumentsFolderShouldBe",
        [](const std::string& documents) { files::writeText(documents, "not a folder"); },
        "ERROR: KPUtil.saveTableIntoFile() can't write app_states.txt: Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Something in the state file's place that must not be read, made by `prepare` from the documents
// folder's path: however it would answer a read, the run says so in one line, leaves it as it is and
// opens the story selector.
class UnreadableStateFileTest : public UnsavableDocumentsTest {};

TEST_P(UnreadableStateFileTest, IsAnErrorLineAndIsLeftAsItIs) {
  if (GetParam().showsOnlyWithoutRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads and writes any folder";
  GetParam().prepare(documents());
  const auto before = cmn::testing::fileIdentity(stateFile());
  const AppRun result = run();
  EXPECT_NE(result.output.find(GetParam().line), std::string::npos) << result.output;
  EXPECT_TRUE(reachedTheSelector());
  EXPECT_EQ(cmn::testing::fileIdentity(stateFile()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableStateFileTest,
    ::testing::Values(
        BadDocuments{"AFifo",
                     [](const std::string& documents) {
                       files::makeFolders(documents);
                       ::mkfifo((documents + "/app_states.txt").c_str(), 0644);
                     },
                     "ERROR: KPUtil.loadTableFromFile() can't read app_states.txt: it is not a regular file"},
        BadDocuments{"ALinkToAnEndlessDevice",
                     [](const std::string& documents) {
                       files::makeFolders(documents);
                       ::symlink("/dev/zero", (documents + "/app_states.txt").c_str());
                     },
                     "ERROR: KPUtil.loadTableFromFile() can't read app_states.txt: it is a symbolic link"},
        BadDocuments{"AFolder",
                     [](const std::string& documents) { files::makeFolders(documents + "/app_states.txt"); },
                     "ERROR: KPUtil.loadTableFromFile() can't read app_states.txt: it is not a regular file"},
        BadDocuments{
            "AFileOfTwoMegabytes",
            [](const std::string& documents) {
              files::makeFolders(documents);
              files::writeText(documents + "/app_states.txt", std::string(2 << 20, 'x') + "=1,");
            },
            "ERROR: KPUtil.loadTableFromFile() can't read app_states.txt: it is larger than 1048576 bytes"},
        BadDocuments{"ADocumentsFolderNobodyMayUse",
                     [](const std::string& documents) {
                       files::makeFolders(documents);
                       ::chmod(documents.c_str(), 0);
                     },
                     "ERROR: KPUtil.loadTableFromFile() can't read app_states.txt: Permission denied",
                     /*showsOnlyWithoutRoot=*/true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppBadInputTest, WithoutItsResourceTreeTheAppSaysSoAndFails) {
  const AppRun result =
      runApp("--headless --run-for 500 --data-dir '" + data.path() + "' --resources /nonexistent");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("morglet-dazer: no resource tree at /nonexistent"), std::string::npos)
      << result.output;
  EXPECT_FALSE(files::exists(stateFile())) << "a run that did not start counted a use";
}

TEST_F(AppBadInputTest, AStringTableThatIsNotJsonLeavesTheTextsInEnglish) {
  // This build's tree, but for a French string table cut short.
  const std::string tree = data.file("resources");
  files::makeFolders(tree);
  for (const auto& name : files::list(MORGLET_RESOURCES_DIR)) {
    if (name == "lang_fr.json") continue;
    ASSERT_EQ(::symlink(files::join(MORGLET_RESOURCES_DIR, name).c_str(), files::join(tree, name).c_str()),
              0);
  }
  files::writeText(files::join(tree, "lang_fr.json"), "{\"rating_title2\": \"Tu aimes Morg");
  // The fifth use asks for the rating question, whose texts come from the string table.
  files::makeFolders(documents());
  files::writeText(stateFile(), "AppUseCount=4,AppFirstUseTime=1000,");

  const AppRun result = run("--locale fr_FR --debug --resources '" + tree + "'");
  EXPECT_NE(result.output.find("DEBUG: kpUtil.getCurrentLanguageCode(): fr FR"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("DEBUG: KPUtil.getLocalizedString() failed to load json file: lang_fr.json"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(reachedTheSelector());
}

}  // namespace
