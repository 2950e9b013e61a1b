#include <gtest/gtest.h>

#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/TableFile.h"
#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using KPUtil::Table;

enum class Step { write, beforeRename, afterRename, folderSync };

// The process dying at a step: the test catches it where the app would have stopped.
struct Crash {};

// Does each step's work as far as a crash there would let it, then dies; or, with `failing`, reports
// the step as failed, as a full disk or a read-only folder would.
class BrokenWriter : public KPUtil::FileWriter {
 public:
  BrokenWriter(Step step, bool failing) : step_(step), failing_(failing) {}

  bool writeAndSync(const std::string& path, const std::string& text) override {
    if (step_ != Step::write) return FileWriter::writeAndSync(path, text);
    platform::files::writeText(path, text.substr(0, text.size() / 2));
    return stop();
  }
  bool rename(const std::string& from, const std::string& to) override {
    if (step_ == Step::beforeRename) return stop();
    const bool renamed = FileWriter::rename(from, to);
    return step_ == Step::afterRename ? stop() : renamed;
  }
  bool syncFolder(const std::string& folder) override {
    return step_ == Step::folderSync ? stop() : FileWriter::syncFolder(folder);
  }

 private:
  bool stop() {
    if (!failing_) throw Crash{};
    return false;
  }
  Step step_;
  bool failing_;
};

class WriterSwap {
 public:
  explicit WriterSwap(KPUtil::FileWriter* writer) : previous_(KPUtil::setFileWriter(writer)) {}
  ~WriterSwap() { KPUtil::setFileWriter(previous_); }

 private:
  KPUtil::FileWriter* previous_;
};

const Table kOld{{"AppUseCount", std::string("4")}, {"AppFirstUseTime", std::string("1767225600")}};
const Table kNew{{"AppUseCount", std::string("5")}, {"AppFirstUseTime", std::string("1767225600")}};

class SafeSaveTest : public cmn::testing::KitTest, public ::testing::WithParamInterface<Step> {
 protected:
  SafeSaveTest() { KPUtil::saveTableIntoFile(kOld, "app_states.txt"); }
};

TEST_P(SafeSaveTest, ACrashAtAnyStepLeavesTheOldOrTheNewRecordAndTheNextSaveWorks) {
  {
    BrokenWriter crashing(GetParam(), /*failing=*/false);
    WriterSwap swap(&crashing);
    EXPECT_THROW(KPUtil::saveTableIntoFile(kNew, "app_states.txt"), Crash);
  }
  const bool renamed = GetParam() == Step::afterRename || GetParam() == Step::folderSync;
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), renamed ? kNew : kOld);

  const Table later{{"AppUseCount", std::string("6")}};
  KPUtil::saveTableIntoFile(later, "app_states.txt");
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), later);
  EXPECT_FALSE(platform::files::exists(documentsPath("app_states.txt.tmp")));
}

INSTANTIATE_TEST_SUITE_P(Steps, SafeSaveTest,
                         ::testing::Values(Step::write, Step::beforeRename, Step::afterRename,
                                           Step::folderSync));

class FailedSaveTest : public cmn::testing::KitTest, public ::testing::WithParamInterface<Step> {};

TEST_P(FailedSaveTest, AFailedWriteOrRenameIsAnErrorAndKeepsTheOldFile) {
  KPUtil::saveTableIntoFile(kOld, "app_states.txt");
  BrokenWriter failing(GetParam(), /*failing=*/true);
  WriterSwap swap(&failing);
  KPUtil::saveTableIntoFile(kNew, "app_states.txt");
  EXPECT_TRUE(log.contains("ERROR: KPUtil.saveTableIntoFile() can't write app_states.txt: "));
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), kOld);
  EXPECT_FALSE(platform::files::exists(documentsPath("app_states.txt.tmp")));
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedSaveTest, ::testing::Values(Step::write, Step::beforeRename));

}  // namespace
