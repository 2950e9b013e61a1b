#include "app/AppStateUtil.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "CMN/KPUtil/TableFile.h"
#include "CMN/KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;

class AppStateUtilTest : public cmn::testing::KitTest {};

TEST_F(AppStateUtilTest, WithoutAFileThereAreNoStatesAndNoUses) {
  EXPECT_EQ(AppStateUtil::getAppStates(), KPUtil::Table{});
  EXPECT_EQ(AppStateUtil::getAppUseCount(), 0);
}

TEST_F(AppStateUtilTest, CountsUsesAndRemembersTheFirstOne) {
  AppStateUtil::incrementAppUseCount();
  rt.advance(5000);
  AppStateUtil::incrementAppUseCount();
  EXPECT_EQ(AppStateUtil::getAppUseCount(), 2);
  EXPECT_EQ(AppStateUtil::getAppStates(), (KPUtil::Table{{"AppUseCount", std::string("2")},
                                                         {"AppFirstUseTime", std::string("1767225600")}}));
  EXPECT_EQ(AppStateUtil::timeSinceFirstAppUse(), 5);
  EXPECT_TRUE(log.contains("DEBUG: Current App Use Count: 2"));
}

TEST_F(AppStateUtilTest, WithoutAFirstUseTimeThereIsNoTimeSinceIt) {
  KPUtil::saveTableIntoFile(KPUtil::Table{{"AppUseCount", 3.0}}, "app_states.txt");
  EXPECT_EQ(AppStateUtil::timeSinceFirstAppUse(), -1);
  EXPECT_TRUE(
      log.contains("ERROR: appStateUtil.timeSinceFirstAppUse() - there is no recorded time for first use. "
                   "Need to make sure .incrementAppUseCount() is called from main"));
}

// Starts of the app at the same moment, each in a process of its own, as when a launcher starts it
// twice: every use is counted once, and each start is told a count of its own, so that only one is
// the first use and only every fifth offers a rating.
class ConcurrentStartsTest : public AppStateUtilTest {
 protected:
  ConcurrentStartsTest() {
    rt.files().setRoot(platform::Directory::documents, memory.path());
    CMN::globals().kIsLoggingDebug = false;
  }

  // A child that counts `uses` uses once the gate opens and writes each count it is told (0 for
  // none) to `counts`; its exit status tells whether it logged an error.
  pid_t startCounting(const int gate[2], int counts, int uses) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(gate[1]);
    char byte;
    if (::read(gate[0], &byte, 1) != 0) ::_exit(2);
    for (int i = 0; i < uses; ++i) {
      const int count = static_cast<int>(AppStateUtil::incrementAppUseCount().value_or(0));
      if (::write(counts, &count, sizeof count) != sizeof count) ::_exit(3);
    }
    ::_exit(log.contains("ERROR: ") ? 1 : 0);
  }

  cmn::testing::TempFolder memory{cmn::testing::memoryFolder()};
};

TEST_F(ConcurrentStartsTest, ProcessesCountingAtOnceLoseNoUseAndShareNoCount) {
  constexpr int kProcesses = 4, kUses = 250;
  int gate[2], counts[2];
  ASSERT_EQ(::pipe(gate), 0);
  ASSERT_EQ(::pipe(counts), 0);
  std::vector<pid_t> children;
  children.reserve(kProcesses);
  for (int i = 0; i < kProcesses; ++i) children.push_back(startCounting(gate, counts[1], kUses));
  // Closing the gate's writing end lets every child go at once.
  ::close(gate[1]);
  ::close(gate[0]);
  ::close(counts[1]);
  for (const pid_t child : children) {
    int status = -1;
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child logged an error or failed";
  }
  // A pipe holds far more than the children wrote, so none of them waited for this read.
  std::vector<int> told;
  for (int count; ::read(counts[0], &count, sizeof count) == sizeof count;) told.push_back(count);
  ::close(counts[0]);
  std::ranges::sort(told);
  std::vector<int> each(static_cast<std::size_t>(kProcesses) * kUses);
  std::iota(each.begin(), each.end(), 1);
  EXPECT_EQ(told, each);
  EXPECT_EQ(AppStateUtil::getAppUseCount(), kProcesses * kUses);
  EXPECT_EQ(KPUtil::tableNumber(AppStateUtil::getAppStates(), "AppFirstUseTime"), 1767225600);
}

}  // namespace
