// A process killed at any moment of saving its state leaves the state file holding one whole record,
// the one it had or the one being saved, and nothing beside it that could pass for the state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "CMN/KPUtil/TableFile.h"
#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using KPUtil::Table;
using Clock = std::chrono::steady_clock;

constexpr const char* kFile = "app_states.txt";
constexpr const char* kLock = "app_states.txt.lock";
constexpr const char* kTemporaries = "app_states.txt.tmp";
constexpr int kKills = 200;

// Of different lengths, so that a torn write of either shows.
const Table kShort{{"AppUseCount", std::string("4")}, {"AppFirstUseTime", std::string("1767225600")}};
const Table kLong{{"AppUseCount", std::string("123456789")},
                  {"AppFirstUseTime", std::string("1767225600")},
                  {"WontRateApp", true}};

class StateFileCrashTest : public cmn::testing::KitTest {
 protected:
  StateFileCrashTest() { rt.files().setRoot(platform::Directory::documents, documents); }

  void saveBoth() {
    KPUtil::saveTableIntoFile(kShort, kFile);
    KPUtil::saveTableIntoFile(kLong, kFile);
  }

  // A child that saves the two records in turn until it is killed; returns once it has begun. It may
  // first save the short record once, so that the file holds either record when the kills begin even
  // where the kills all land in the child's first save, as on a machine with one busy processor.
  pid_t startSaving(bool shortFirst) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      // A forked child touches every page afresh, which under a sanitizer makes its first saves far
      // slower than the parent's timing of them.
      saveBoth();
      if (shortFirst) KPUtil::saveTableIntoFile(kShort, kFile);
      if (::write(ready[1], "r", 1) != 1) ::_exit(1);
      for (;;) saveBoth();
    }
    ::close(ready[1]);
    char byte = 0;
    const bool begun = pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return begun ? pid : -1;
  }

  // How long the child takes to save both records once, so that the kills spread over its loop.
  Clock::duration timeOfBothSaves() {
    constexpr int kRounds = 10;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) saveBoth();
    return (Clock::now() - start) / kRounds;
  }

  // In memory a save takes microseconds, so the kills land anywhere in it; on a disk a kill waits for
  // the flush it falls in.
  cmn::testing::TempFolder folder{cmn::testing::memoryFolder()};
  std::string documents = folder.path();
};

TEST_F(StateFileCrashTest, AKillDuringSavesLeavesAWholeOldOrNewRecordAndNoStrayFile) {
  CMN::globals().kIsLoggingDebug = false;
  const auto cycle = timeOfBothSaves();
  const std::string shortText = KPUtil::tableFileText(kShort), longText = KPUtil::tableFileText(kLong);
  std::mt19937 random(20261223);
  std::uniform_int_distribution<Clock::rep> delay(0, cycle.count());
  std::set<std::string> found;
  int leftTemporaries = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = startSaving(kill % 2 == 0);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(Clock::duration(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child failed by itself";

    const std::string text = documentsText(kFile);
    ASSERT_TRUE(text == shortText || text == longText) << "after kill " << kill << ": \"" << text << "\"";
    ASSERT_EQ(KPUtil::loadTableFromFile(kFile), text == shortText ? kShort : kLong);
    found.insert(text);
    for (const auto& name : platform::files::list(documents)) {
      if (name == kFile || name == kLock) continue;
      ASSERT_TRUE(name.starts_with(kTemporaries)) << "after kill " << kill << ": " << name;
      ++leftTemporaries;
    }
  }
  // Some kills fell between writing a temporary and renaming it, or this test showed nothing.
  EXPECT_EQ(found.size(), 2u);
  EXPECT_GT(leftTemporaries, 0);

  // The next save clears what the killed saves left.
  KPUtil::saveTableIntoFile(kShort, kFile);
  EXPECT_THAT(platform::files::list(documents), ::testing::ElementsAre(kFile, kLock));
  EXPECT_EQ(KPUtil::loadTableFromFile(kFile), kShort);
}

}  // namespace
