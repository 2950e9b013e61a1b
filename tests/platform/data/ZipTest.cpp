/*
 * Builds small archives, unpacks them and checks both the report and what is left on disk. The
 * fixture's extract goes through uncompress, which answers later through a listener, so the loop
 * is pumped in real time until the event arrives. The tests of size limits call extractArchive
 * directly and get their report as its return value. Across both routes, an archive whose names or
 * claimed sizes are refused leaves no file behind, not even from its good entries.
 */
#include "platform/data/Zip.h"
#include "platform/data/ZipExtractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/RealTimePump.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/core/Log.h"
#include "platform/system/FileSystem.h"
#include "support/ZipFixture.h"

using namespace platform;
using namespace platform::zip;
using platform::testing::pumpUntil;

namespace {

using Entry = support::ZipEntry;
using support::makeZip;

class ZipTest : public ::testing::Test {
 protected:
  std::string folder(Directory dir) { return rt.files().root(dir); }
  std::string in(Directory dir, const std::string& name) { return files::join(folder(dir), name); }

  // Turns the asynchronous call into a plain result. It is empty if no answer came within
  // pumpUntil's default five seconds, so callers assert that it has a value before they read it.
  std::optional<ZipEvent> extract(const std::string& zipFile, Directory from, Directory to) {
    std::optional<ZipEvent> result;
    uncompress({.zipFile = zipFile, .zipBaseDir = from, .dstBaseDir = to, .listener = [&](const ZipEvent& e) {
                  result = e;
                }});
    // The listener must not run before uncompress has returned.
    EXPECT_FALSE(result) << "answered inside the call";
    EXPECT_TRUE(pumpUntil(rt, [&] { return result.has_value(); }));
    return result;
  }

  DeviceRuntime rt;
};

TEST_F(ZipTest, ExtractsIntoSubFoldersOverwritesAndListsTheFilesWritten) {
  rt.files().pathForFile("", Directory::caches);
  makeZip(in(Directory::caches, "pack.zip"),
          {{"pack/", "", Entry::folder}, {"pack/a.txt", "new a"}, {"pack/sub/deeper/b.txt", "b"}});
  ASSERT_TRUE(files::makeFolders(in(Directory::caches, "pack")));
  ASSERT_TRUE(files::writeText(in(Directory::caches, "pack/a.txt"), "old a"));

  const auto e = extract("pack.zip", Directory::caches, Directory::caches);
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->isError);
  // Only files are listed, in the archive's order; the entry for the folder pack/ is left out.
  // Folders that the archive does not name, such as pack/sub/deeper, are made on the way.
  EXPECT_EQ(e->response, (std::vector<std::string>{"pack/a.txt", "pack/sub/deeper/b.txt"}));
  EXPECT_EQ(files::readText(in(Directory::caches, "pack/a.txt")), "new a");
  EXPECT_EQ(files::readText(in(Directory::caches, "pack/sub/deeper/b.txt")), "b");
  EXPECT_EQ(files::list(in(Directory::caches, "pack")), (std::vector<std::string>{"a.txt", "sub"}));
}

TEST_F(ZipTest, HostileArchiveIsRefusedWholeAndWritesNothingAnywhere) {
  const std::string outside = files::join(rt.dataFolder(), "outside");
  ASSERT_TRUE(files::makeFolders(outside));
  // One entry for each way out of the target folder or away from plain files: an absolute path, a
  // path that climbs at once, one that climbs after going down, a link and a device.
  const std::vector<Entry> hostile = {
      {files::join(outside, "abs.txt"), "absolute"},
      {"../escape.txt", "up"},
      {"pack/../../escape.txt", "up and over"},
      {"pack/link", "../../outside", Entry::link},
      {"pack/tty", "", Entry::device},
  };
  for (const Entry& bad : hostile) {
    rt.files().pathForFile("", Directory::documents);
    // The good entry comes first, so an extractor that checked each entry just before writing it
    // would leave good.txt behind. The empty listing below shows that all entries are checked
    // before the first write.
    makeZip(in(Directory::documents, "hostile.zip"), {{"pack/good.txt", "fine"}, bad});
    LogCapture log;

    const auto e = extract("hostile.zip", Directory::documents, Directory::caches);
    ASSERT_TRUE(e) << bad.name;
    EXPECT_TRUE(e->isError) << bad.name;
    EXPECT_TRUE(e->response.empty()) << bad.name;
    EXPECT_TRUE(log.contains("zip: hostile.zip")) << bad.name;
    EXPECT_TRUE(files::list(folder(Directory::caches)).empty()) << bad.name;
    EXPECT_TRUE(files::list(outside).empty()) << bad.name;
    EXPECT_FALSE(files::exists(files::join(rt.dataFolder(), "escape.txt"))) << bad.name;
  }
}

TEST_F(ZipTest, MissingOrDamagedArchiveIsAnError) {
  rt.files().pathForFile("", Directory::documents);
  ASSERT_TRUE(files::writeText(in(Directory::documents, "text.zip"), "this is not an archive"));
  // A missing file, a file that is no archive and an empty name all end in an error event, not in
  // silence.
  for (const char* name : {"absent.zip", "text.zip", ""}) {
    const auto e = extract(name, Directory::documents, Directory::caches);
    ASSERT_TRUE(e) << name;
    EXPECT_TRUE(e->isError) << name;
  }
}

// An archive's sizes are the archive's word; the first entry's are overwritten in its local header
// and in the central directory.
void claimFirstEntrySize(const std::string& path, std::uint32_t size) {
  // Expects the first entry's local header at the very start of the file, where the uncompressed
  // size is at offset 22. In the central directory record it is at offset 24.
  auto bytes = *files::readBytes(path);
  const auto put = [&](std::size_t at) { std::memcpy(bytes.data() + at, &size, sizeof size); };
  put(22);
  const std::string central = "PK\x01\x02";
  // Takes the first match of the record's signature, so the entry's packed data must not contain
  // those four bytes.
  const auto entry = std::search(bytes.begin(), bytes.end(), central.begin(), central.end());
  // A failed assertion leaves this helper only; the calling test goes on.
  ASSERT_NE(entry, bytes.end());
  put(static_cast<std::size_t>(entry - bytes.begin()) + 24);
  ASSERT_TRUE(files::writeBytes(path, bytes));
}

TEST_F(ZipTest, AnEntryThatLiesAboutItsSizeStopsAtTheLimitAndKeepsNothingOfIt) {
  rt.files().pathForFile("", Directory::documents);
  const std::string archive = in(Directory::documents, "liar.zip"), out = in(Directory::caches, "out");
  makeZip(archive, {{"zeros.bin", std::string(100000, '\0')}});
  // The entry holds 100000 bytes but claims 100, which is within the limit of 1000. The claim
  // passes the check made beforehand, so the failure has to come while the data is written, and
  // the part already written has to be removed.
  claimFirstEntrySize(archive, 100);
  const auto liar = extractArchive(archive, out, [] { return false; }, {.maxBytes = 1000});
  EXPECT_TRUE(liar.event.isError);
  EXPECT_EQ(liar.failure, "cannot write zeros.bin");
  EXPECT_TRUE(files::list(out).empty()) << "no part of the entry is kept";
}

// The two files hold 1200 bytes together. A total equal to the limit is accepted and one byte less
// room is refused; the same goes for two entries against a limit of one.
TEST_F(ZipTest, ArchivesThatUnpackPastTheLimitsAreRefusedBeforeAnythingIsWritten) {
  rt.files().pathForFile("", Directory::documents);
  const std::string zipPath = in(Directory::documents, "big.zip");
  makeZip(zipPath, {{"pack/a.txt", std::string(600, 'a')}, {"pack/b.txt", std::string(600, 'b')}});
  const std::string out = in(Directory::caches, "out");
  const auto never = [] { return false; };
  struct Case {
    const char* what;
    ExtractLimits limits;
    bool refused;
  };
  for (const Case& c : {Case{"within both", {.maxBytes = 1200, .maxEntries = 2}, false},
                        Case{"too many bytes", {.maxBytes = 1199, .maxEntries = 2}, true},
                        Case{"too many entries", {.maxBytes = 1200, .maxEntries = 1}, true}}) {
    // The accepted case creates the folder, and it must be gone before the next case can show that
    // a refusal creates nothing.
    files::remove(out);
    const ZipReport report = extractArchive(zipPath, out, never, c.limits);
    EXPECT_EQ(report.event.isError, c.refused) << c.what;
    EXPECT_EQ(files::exists(out), !c.refused) << c.what << ": " << report.failure;
  }
}

// Two dots are refused only as a whole path component, so ..a and c.. pass while a/.. does not,
// although it would end up back in the folder itself. Backslashes, a drive letter and control
// characters are refused too.
TEST(ZipEntryName, OnlyNamesThatStayInsideTheFolderAreSafe) {
  for (const char* name : {"a.txt", "dir/", "dir/b.txt", "..a", "a..b/c..", "./x", "a//b"}) {
    EXPECT_TRUE(isSafeEntryName(name)) << name;
  }
  // These are strings and not plain pointers because one has a zero byte inside; the explicit
  // length of 4 keeps the part after it.
  for (const std::string& name :
       {std::string(""), std::string("/etc/passwd"), std::string(".."), std::string("../x"),
        std::string("a/../b"), std::string("a/.."), std::string("C:evil"), std::string("a\\..\\b"),
        std::string("..\0x", 4), std::string("a\x01")}) {
    EXPECT_FALSE(isSafeEntryName(name)) << name;
  }
}

}  // namespace
