/*
 * Drives KPUtil::unzipFile() from a zip in the documents folder to the unpacked folder of the same
 * name in the caches folder, judging it by files, log lines and a count of callbacks. Unpacking is
 * awaited with pumpUntil(), while the short delays and the polling for a folder are stepped
 * through with rt.advance(). Failures are awaited through their log line, because a refused
 * archive makes no callback. After an ending is seen, several tests advance another 1000 ms so
 * that a late or second callback would be counted.
 */
#include "CMN/KPUtil/Unzip.h"

#include <gtest/gtest.h>

#include <map>

#include "KitTest.h"
#include "platform/async/RealTimePump.h"
#include "support/ZipFixture.h"

namespace {

namespace KPUtil = CMN::KPUtil;
namespace files = platform::files;
using platform::Directory;
using platform::testing::pumpUntil;
using support::makeZip;
using support::ZipEntry;

class UnzipTest : public cmn::testing::KitTest {
 protected:
  // Without a name it stands for the caches folder itself, which the refusal test lists.
  std::string caches(const std::string& name = "") {
    return files::join(rt.files().root(Directory::caches), name);
  }
  std::string archive(const std::string& name) { return documentsPath(name); }
  // Every callback made here adds to the same counter, so a test sees how many ran but not which;
  // each holds the fixture's address and must not outlive it.
  std::function<void()> count() {
    return [this] { ++callbacks; };
  }
  int callbacks = 0;
};

TEST_F(UnzipTest, TheCallbackRunsOnceWithEveryFileWrittenAndLaterCallsFindTheFolder) {
  makeZip(archive("pack.zip"), {{"pack/", "", ZipEntry::folder},
                                {"pack/a.txt", "alpha"},
                                {"pack/deep/b.txt", std::string(100000, 'b')}});
  std::map<std::string, std::string> seen;
  // Reads the files from inside the callback, so the contents seen prove that both were complete
  // when it ran, not merely some time later.
  KPUtil::unzipFile("pack.zip", Directory::documents, [&] {
    ++callbacks;
    for (const char* name : {"pack/a.txt", "pack/deep/b.txt"})
      seen[name] = files::readText(caches(name)).value_or("");
  });
  // Made while the first call is still at work: it is logged and its callback dropped, which is
  // why the count stays at 1.
  KPUtil::unzipFile("pack.zip", Directory::documents, count());
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.unzipFile(): already in the process of unzipping pack.zip"));
  ASSERT_TRUE(pumpUntil(rt, [&] { return callbacks > 0; }));
  EXPECT_EQ(seen["pack/a.txt"], "alpha");
  EXPECT_EQ(seen["pack/deep/b.txt"], std::string(100000, 'b'));
  rt.advance(1000);
  EXPECT_EQ(callbacks, 1);

  // The folder now exists, so both calls answer after a short delay: none has by 5 ms, both have
  // by 15 ms, and 1 + 2 = 3.
  KPUtil::unzipFile("pack.zip", Directory::documents, count());
  KPUtil::unzipFile("pack.zip", Directory::documents, count());
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.unzipFile(): pack.zip already exists in the Caches Directory."));
  rt.advance(5);
  EXPECT_EQ(callbacks, 1);
  rt.advance(10);
  EXPECT_EQ(callbacks, 3) << "each call keeps its own short delay";
}

TEST_F(UnzipTest, CancellingStopsEveryPendingCallbackButNotTheUnpacking) {
  makeZip(archive("pack.zip"), {{"pack/a.txt", "alpha"}});
  KPUtil::unzipFile("pack.zip", Directory::documents, count());
  // Comes before any pumping, so the callback is still pending; the file turning up afterwards
  // shows that the unpacking went on.
  KPUtil::cancelUnzipCallback();
  ASSERT_TRUE(pumpUntil(rt, [&] { return files::exists(caches("pack/a.txt")); }));
  // With the folder in place these two wait on the short delay instead, and one cancel has to drop
  // both.
  KPUtil::unzipFile("pack.zip", Directory::documents, count());
  KPUtil::unzipFile("pack.zip", Directory::documents, count());
  KPUtil::cancelUnzipCallback();
  rt.advance(1000);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(UnzipTest, AMissingArchiveWaitsForItsFolderToAppearByOtherMeans) {
  KPUtil::unzipFile("later.zip", Directory::documents, count());
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.unzipFile() later.zip does not exist!!"));
  // A long wait without the folder brings no callback; once it is made, 200 ms are enough for the
  // polling to notice it.
  rt.advance(1000);
  EXPECT_EQ(callbacks, 0);
  ASSERT_TRUE(files::makeFolders(caches("later")));
  rt.advance(200);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(log.contains("manual poll end time"));
}

// Each archive would be fine but for one entry; none may leave anything in the caches folder or
// beside it, nor call back.
TEST_F(UnzipTest, HostileOrMisshapenArchivesAreRefusedAndLeaveTheCachesFolderUntouched) {
  const std::string outside = files::join(rt.dataFolder(), "outside");
  ASSERT_TRUE(files::makeFolders(outside));
  ASSERT_TRUE(files::makeFolders(caches("keep")));
  ASSERT_TRUE(files::writeText(caches("keep/old.txt"), "old"));
  std::vector<ZipEntry> manyEntries;
  // The <= makes 10001 entries, and the good one added below brings the archive to 10002.
  for (int i = 0; i <= 10000; ++i) manyEntries.push_back({"pack/" + std::to_string(i), ""});
  const std::vector<std::pair<std::string, std::vector<ZipEntry>>> cases = {
      {"absolute name", {{files::join(outside, "abs.txt"), "x"}}},
      {"parent folder", {{"pack/../../escape.txt", "x"}}},
      {"symbolic link", {{"pack/link", "../../outside", ZipEntry::link}}},
      {"device", {{"pack/tty", "", ZipEntry::device}}},
      {"backslash", {{"pack\\..\\..\\escape.txt", "x"}}},
      {"file beside the folder", {{"stray.txt", "x"}}},
      {"another top folder", {{"other/x.txt", "x"}}},
      {"folder under another name", {{"pack2/x.txt", "x"}}},
      {"replaces the cached folder", {{"keep/old.txt", "new"}}},
      {"too many entries", manyEntries},
  };
  for (const auto& [what, bad] : cases) {
    // The good entry comes first, so a refusal caused by a later one must also leave nothing of
    // pack/good.txt.
    std::vector<ZipEntry> entries = {{"pack/good.txt", "fine"}};
    entries.insert(entries.end(), bad.begin(), bad.end());
    makeZip(archive("pack.zip"), entries);
    // Every round uses the same archive name, so an error line left from the last round would end
    // the wait below at once.
    log.clear();
    KPUtil::unzipFile("pack.zip", Directory::documents, count());
    ASSERT_TRUE(pumpUntil(rt, [&] { return log.contains("ERROR: kpUtil.unzipFile() ERROR : pack.zip"); }))
        << what;
    rt.advance(1000);
    EXPECT_EQ(callbacks, 0) << what;
    EXPECT_EQ(files::list(caches()), std::vector<std::string>{"keep"}) << what;
    EXPECT_EQ(files::list(caches("keep")), std::vector<std::string>{"old.txt"}) << what;
    EXPECT_EQ(files::readText(caches("keep/old.txt")), "old") << what;
    EXPECT_TRUE(files::list(outside).empty()) << what;
    EXPECT_TRUE(files::list(caches() + ".unzip").empty()) << what;
    // Counted from the caches folder, pack/../../escape.txt climbs one level above it.
    EXPECT_FALSE(files::exists(files::join(rt.dataFolder(), "escape.txt"))) << what;
  }
}

TEST_F(UnzipTest, ADamagedArchiveIsAnErrorAndAFreshCallMayTryAgain) {
  ASSERT_TRUE(files::writeText(archive("pack.zip"), "not an archive"));
  KPUtil::unzipFile("pack.zip", Directory::documents, count());
  ASSERT_TRUE(pumpUntil(rt, [&] { return log.contains("ERROR: kpUtil.unzipFile() ERROR : pack.zip"); }));
  // Takes the place of the damaged archive under the same name; the second call is carried out, so
  // a failure must not leave the name marked as being unzipped.
  makeZip(archive("pack.zip"), {{"pack/a.txt", "alpha"}});
  KPUtil::unzipFile("pack.zip", Directory::documents, count());
  ASSERT_TRUE(pumpUntil(rt, [&] { return callbacks == 1; }));
  EXPECT_EQ(files::readText(caches("pack/a.txt")), "alpha");
}

}  // namespace
