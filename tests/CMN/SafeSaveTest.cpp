/*
 * Checks that saving a table replaces app_states.txt as a whole or not at all. BrokenWriter takes
 * the place of the real FileWriter and stops a save at a chosen step, either by throwing, as if
 * the process had died, or by returning false, as if the disk had refused. Further cases plant
 * leftovers beside the state file or hold its lock. After each save the tests load the table
 * again, and most also look for stray files.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>

#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/TableFile.h"
#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using KPUtil::Table;

// Listed in the order a save passes through them. PrintTo uses the values as indexes, so a new
// step needs a name at the same place there.
enum class Step { write, beforeRename, afterRename, folderSync };

// GoogleTest finds this by argument lookup, and PrintToStringParamName builds the test names from
// it. The names must therefore hold only letters, digits and underscores.
void PrintTo(Step step, std::ostream* out) {
  constexpr const char* kNames[] = {"Write", "BeforeRename", "AfterRename", "FolderSync"};
  *out << kNames[static_cast<int>(step)];
}

// The process dying at a step: the test catches it where the app would have stopped.
struct Crash {};

// Does each step's work as far as a crash there would let it, then dies; or, with `failing`, reports
// the step as failed, as a full disk or a read-only folder would.
class BrokenWriter : public KPUtil::FileWriter {
 public:
  BrokenWriter(Step step, bool failing) : step_(step), failing_(failing) {}

  // At the write step only the first half of the text reaches the disk, which gives the truncated
  // file that a crash in the middle of writing leaves.
  bool writeAndSync(const std::string& path, const std::string& text) override {
    if (step_ != Step::write) return FileWriter::writeAndSync(path, text);
    platform::files::writeText(path, text.substr(0, text.size() / 2));
    return stop();
  }
  // beforeRename stops with the old file untouched. afterRename does the real rename first, so the
  // new file is already in place when the stop comes.
  bool rename(const std::string& from, const std::string& to) override {
    if (step_ == Step::beforeRename) return stop();
    const bool renamed = FileWriter::rename(from, to);
    return step_ == Step::afterRename ? stop() : renamed;
  }
  // The stop replaces the folder sync, so the rename has happened but was not synced.
  bool syncFolder(const std::string& folder) override {
    return step_ == Step::folderSync ? stop() : FileWriter::syncFolder(folder);
  }

 private:
  // The one place that tells the two modes apart: a crash leaves by exception, so the save's
  // remaining code doesn't run, while a failure returns false and lets the save react.
  bool stop() {
    if (!failing_) throw Crash{};
    return false;
  }
  Step step_;
  bool failing_;
};

// Installs a writer for the length of a scope. The destructor puts the previous one back even when
// an exception or a failed ASSERT leaves the scope early. Declare the writer before the swap, so
// that it is still alive when it is taken out.
class WriterSwap {
 public:
  explicit WriterSwap(KPUtil::FileWriter* writer) : previous_(KPUtil::setFileWriter(writer)) {}
  ~WriterSwap() { KPUtil::setFileWriter(previous_); }

 private:
  KPUtil::FileWriter* previous_;
};

// What a save leaves in the documents folder beside the state file and its lock file.
class SaveTest : public cmn::testing::KitTest {
 protected:
  // Names whatever else lies in the documents folder, so an empty result shows that no temporary
  // file stayed behind.
  std::vector<std::string> strays() {
    std::vector<std::string> names;
    for (const auto& name : platform::files::list(rt.files().root(platform::Directory::documents))) {
      if (name != "app_states.txt" && name != "app_states.txt.lock") names.push_back(name);
    }
    return names;
  }
};

// kOld and kNew differ in the use count alone, 4 against 5, and a truncated file would load as
// neither.
const Table kOld{{"AppUseCount", std::string("4")}, {"AppFirstUseTime", std::string("1767225600")}};
const Table kNew{{"AppUseCount", std::string("5")}, {"AppFirstUseTime", std::string("1767225600")}};

class SafeSaveTest : public SaveTest, public ::testing::WithParamInterface<Step> {
 protected:
  SafeSaveTest() { KPUtil::saveTableIntoFile(kOld, "app_states.txt"); }
};

TEST_P(SafeSaveTest, ACrashAtAnyStepLeavesTheOldOrTheNewRecordAndTheNextSaveWorks) {
  {
    // The inner block ends before the file is read, so the load and the next save run with the
    // ordinary writer, as a restarted app would.
    BrokenWriter crashing(GetParam(), /*failing=*/false);
    WriterSwap swap(&crashing);
    EXPECT_THROW(KPUtil::saveTableIntoFile(kNew, "app_states.txt"), Crash);
  }
  // The rename is the turning point: a stop at the write or before the rename must leave count 4,
  // and a stop after it or at the folder sync must leave count 5.
  const bool renamed = GetParam() == Step::afterRename || GetParam() == Step::folderSync;
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), renamed ? kNew : kOld);

  // This save must succeed over whatever the crash left, and must clear it away too. Its single
  // key would also reveal entries kept from the earlier tables.
  const Table later{{"AppUseCount", std::string("6")}};
  KPUtil::saveTableIntoFile(later, "app_states.txt");
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), later);
  EXPECT_THAT(strays(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Steps, SafeSaveTest,
                         ::testing::Values(Step::write, Step::beforeRename, Step::afterRename,
                                           Step::folderSync),
                         ::testing::PrintToStringParamName());

class FailedSaveTest : public SaveTest, public ::testing::WithParamInterface<Step> {};

TEST_P(FailedSaveTest, AFailedWriteOrRenameIsAnErrorAndKeepsTheOldFile) {
  KPUtil::saveTableIntoFile(kOld, "app_states.txt");
  BrokenWriter failing(GetParam(), /*failing=*/true);
  WriterSwap swap(&failing);
  // Unlike a crash, a failed step throws nothing out of the save; it is reported in the log.
  KPUtil::saveTableIntoFile(kNew, "app_states.txt");
  EXPECT_TRUE(log.contains("ERROR: KPUtil.saveTableIntoFile() can't write app_states.txt: "));
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), kOld);
  EXPECT_THAT(strays(), ::testing::IsEmpty());
}

// Only the two steps ahead of the rename are used. Once the rename has happened the new record is
// in place, so the old file could not be kept.
INSTANTIATE_TEST_SUITE_P(Steps, FailedSaveTest, ::testing::Values(Step::write, Step::beforeRename),
                         ::testing::PrintToStringParamName());

// Something a crash, an older build or another program left at the state file's name or beside it,
// where a save once put its temporary file: `plant` makes it from the state file's path and a file
// outside the documents folder.
struct Leftover {
  const char* name;
  std::function<void(const std::string& stateFile, const std::string& outside)> plant;
};

void PrintTo(const Leftover& leftover, std::ostream* out) {
  *out << leftover.name;
}

class LeftoverTest : public SaveTest, public ::testing::WithParamInterface<Leftover> {};

TEST_P(LeftoverTest, NeitherBlocksASaveNorSendsItElsewhere) {
  cmn::testing::TempFolder elsewhere;
  const std::string outside = elsewhere.file("outside.txt");
  // Known text outside the folder shows whether a save wrote through a planted link.
  platform::files::writeText(outside, "not the app's");
  KPUtil::saveTableIntoFile(kOld, "app_states.txt");
  GetParam().plant(documentsPath("app_states.txt"), outside);

  KPUtil::saveTableIntoFile(kNew, "app_states.txt");
  EXPECT_FALSE(log.contains("ERROR: ")) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(platform::files::readText(outside), "not the app's");
  struct stat state {};
  // lstat looks at the name itself, where stat would follow a link. A state file that is still a
  // link therefore fails the S_ISREG check, even if it points to a regular file.
  ASSERT_EQ(::lstat(documentsPath("app_states.txt").c_str(), &state), 0);
  EXPECT_TRUE(S_ISREG(state.st_mode));
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), kNew);
  EXPECT_THAT(strays(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftoverTest,
    ::testing::Values(Leftover{"ALinkAtTheTemporaryName",
                               [](const std::string& stateFile, const std::string& outside) {
                                 ASSERT_EQ(::symlink(outside.c_str(), (stateFile + ".tmp").c_str()), 0);
                               }},
                      Leftover{"AFolderAtTheTemporaryName",
                               [](const std::string& stateFile, const std::string&) {
                                 platform::files::makeFolders(stateFile + ".tmp");
                               }},
                      Leftover{"AHalfWrittenTemporaryFile",
                               [](const std::string& stateFile, const std::string&) {
                                 platform::files::writeText(stateFile + ".tmp", "AppUseCount=12");
                               }},
                      Leftover{"TheStateFileALinkToAFileElsewhere",
                               [](const std::string& stateFile, const std::string& outside) {
                                 // symlink() fails when the name already exists, so the saved
                                 // state file is removed first.
                                 platform::files::remove(stateFile);
                                 ASSERT_EQ(::symlink(outside.c_str(), stateFile.c_str()), 0);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another process in the middle of saving the state file, as far as the lock shows.
class Peer {
 public:
  // O_CREAT lets the peer open the lock file whether or not a save has made it already.
  explicit Peer(const std::string& lockFile) : fd_(::open(lockFile.c_str(), O_RDONLY | O_CREAT, 0644)) {}
  ~Peer() { ::close(fd_); }
  // flock locks belong to the open file, not to the process, so this second open conflicts with
  // the save's own lock although both are in one process. LOCK_NB makes the call return at once
  // instead of waiting. Closing the descriptor in the destructor releases the lock.
  bool lock() { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

 private:
  int fd_;
};

TEST_F(SaveTest, APeerThatKeepsTheLockIsWaitedForOnlySoLong) {
  KPUtil::saveTableIntoFile(kOld, "app_states.txt");
  Peer stuck(documentsPath("app_states.txt.lock"));
  ASSERT_TRUE(stuck.lock());
  // A wait of 20 ms keeps the test short and appears in the expected message. The save then goes
  // on without the lock, so the new table must still be on disk.
  const KPUtil::TableFileOptions briefly{.lockWait = std::chrono::milliseconds(20)};
  KPUtil::saveTableIntoFile(kNew, "app_states.txt", false, briefly);
  EXPECT_TRUE(
      log.contains("ERROR: KPUtil.saveTableIntoFile() can't lock app_states.txt: another process held it "
                   "for longer than 20 ms; saving without the lock"))
      << ::testing::PrintToString(log.lines());
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), kNew);
}

}  // namespace
