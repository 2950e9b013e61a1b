// Something at a table file's place that is not a small regular file of the app's: reading it never
// blocks nor runs out of memory, it reads as nothing with an error line, and no save goes over it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>

#include "CMN/KPUtil/TableFile.h"
#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using KPUtil::Table;
namespace files = platform::files;

// Its 35 bytes hold two fields, each ended by a comma; they read back as the texts "4" and "1000",
// not as numbers.
constexpr const char* kRecord = "AppUseCount=4,AppFirstUseTime=1000,";
// 1 << 20 is 1048576, the figure spelled out in the reason for the oversized case, so the two have
// to change together.
constexpr std::size_t kCap = 1 << 20;

struct Unreadable {
  // Becomes the last part of the test's name, so it must be unique and made of characters gtest
  // accepts there.
  const char* name;
  // Makes the thing from the table file's path and a folder outside the documents folder.
  std::function<void(const std::string& path, const std::string& elsewhere)> plant;
  // The end of the expected error line, after "can't read app_states.txt: ".
  const char* reason;
  // Root passes over permission bits, so under root such a file would be read and the case would
  // prove nothing.
  bool showsOnlyWithoutRoot = false;
};

// gtest finds this by argument-dependent lookup and prints the name in place of the struct's raw
// bytes.
void PrintTo(const Unreadable& unreadable, std::ostream* out) {
  *out << unreadable.name;
}

class TableFilePlaceTest : public cmn::testing::KitTest {
 protected:
  // Runs before the base class is torn down, so a file left with mode 0 has its permissions back
  // by then.
  ~TableFilePlaceTest() override { ::chmod(path.c_str(), 0644); }

  std::string path = documentsPath("app_states.txt");
  cmn::testing::TempFolder elsewhere;
};

class UnreadableTableFileTest : public TableFilePlaceTest,
                                public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableTableFileTest, ReadsAsNothingWithAnErrorAndIsLeftAsItIs) {
  if (GetParam().showsOnlyWithoutRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  GetParam().plant(path, elsewhere.path());
  // Taken after planting, so the comparison at the end sees only what loading and updating did.
  const auto before = cmn::testing::fileIdentity(path);

  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"), std::nullopt);
  EXPECT_TRUE(log.contains(std::string("ERROR: KPUtil.loadTableFromFile() can't read app_states.txt: ") +
                           GetParam().reason))
      << ::testing::PrintToString(log.lines());

  // The change offers a table worth saving, so an update that went ahead would both set the flag
  // and alter the file.
  bool changed = false;
  const auto change = [&](const std::optional<Table>&) {
    changed = true;
    return Table{{"AppUseCount", 1.0}};
  };
  EXPECT_EQ(KPUtil::updateTableInFile("app_states.txt", change), std::nullopt);
  EXPECT_FALSE(changed) << "a file that cannot be read was taken for no file";
  EXPECT_EQ(cmn::testing::fileIdentity(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableTableFileTest,
    ::testing::Values(
        Unreadable{
            "AFifo",
            [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
            "it is not a regular file"},
        Unreadable{"AFolder", [](const std::string& path, const std::string&) { files::makeFolders(path); },
                   "it is not a regular file"},
        Unreadable{"ALinkToAnEndlessDevice",
                   [](const std::string& path, const std::string&) {
                     // Reading the device never reaches an end, so a reader that followed the link
                     // would go on without limit.
                     ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
                   },
                   "it is a symbolic link"},
        Unreadable{"ALinkToARecordElsewhere",
                   [](const std::string& path, const std::string& elsewhere) {
                     // The link's target is a sound record, which leaves the link itself as the
                     // only ground for refusal.
                     const std::string record = files::join(elsewhere, "record.txt");
                     files::writeText(record, kRecord);
                     ASSERT_EQ(::symlink(record.c_str(), path.c_str()), 0);
                   },
                   "it is a symbolic link"},
        Unreadable{"AFileOverOneMegabyte",
                   [](const std::string& path, const std::string&) {
                     // 35 + 1048576 = 1048611 bytes, which is 35 over the limit.
                     files::writeText(path, kRecord + std::string(kCap, ' '));
                   },
                   "it is larger than 1048576 bytes"},
        Unreadable{"AFileNobodyMayRead",
                   [](const std::string& path, const std::string&) {
                     // Written before the mode is taken away, since an ordinary user could not
                     // open it for writing afterwards.
                     files::writeText(path, kRecord);
                     ::chmod(path.c_str(), 0);
                   },
                   "Permission denied", /*showsOnlyWithoutRoot=*/true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFilePlaceTest, AFileOfExactlyOneMegabyteIsRead) {
  // 1048576 - 35 = 1048541 spaces bring the file to the limit exactly, and the padding must not
  // show up as a third field.
  files::writeText(path, kRecord + std::string(kCap - std::string(kRecord).size(), ' '));
  EXPECT_EQ(KPUtil::loadTableFromFile("app_states.txt"),
            (Table{{"AppUseCount", std::string("4")}, {"AppFirstUseTime", std::string("1000")}}));
}

}  // namespace
