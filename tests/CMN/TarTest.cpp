/*
 * Builds tar archives in memory, unpacks them from the documents folder into the caches folder and
 * compares what is on disk, what is returned and what the callback was told. The result's value
 * has three states: true when everything was written, false when the archive was opened but
 * something in it was refused or failed, and empty when it could not be opened. Some archives are
 * well formed, others break one rule each, and for those the folders are compared before and
 * after.
 */
#include "CMN/tar.h"

#include <filesystem>
#include <string>
#include <vector>

#include "CMN/TarHeader.h"
#include "KitTest.h"
#include "support/Archives.h"

namespace {

using platform::Directory;
using support::TarEntry;
namespace files = platform::files;

class TarTest : public cmn::testing::KitTest {
 protected:
  // The folders are made up front because untar makes none itself: "sub" receives files, and
  // "outside" lies in the temporary folder as a place that unpacking must not reach.
  TarTest() {
    files::makeFolders(in(Directory::caches, "sub"));
    files::makeFolders(in(Directory::temporary, "outside"));
    files::makeFolders(rt.files().root(Directory::documents));
  }
  std::string in(Directory dir, const std::string& name) { return files::join(rt.files().root(dir), name); }

  // Stores the bytes as pack.tar and unpacks it, adding each callback to calls; a test that
  // unpacks several archives has to clear calls in between.
  CMN::tar::UntarResult untar(const std::string& bytes) {
    support::writeBytes(in(Directory::documents, "pack.tar"), bytes);
    return CMN::tar::untar("pack.tar", Directory::documents, Directory::caches,
                           [this](const std::string& name, bool ok) { calls.emplace_back(name, ok); });
  }

  std::vector<std::pair<std::string, bool>> calls;
};

TEST_F(TarTest, ExtractsFilesUnderLongNamesPastZeroBlocksAndMakesNoFolders) {
  // The name is 128 characters long, more than the 100 bytes a tar header has for it, so it has to
  // travel in an entry of its own.
  const std::string longName = "sub/" + std::string(120, 'n') + ".txt";
  // The 'L' entry's content is the name for the entry after it, so "long named" lands under
  // longName and the header's own name "short" is dropped.
  std::string bytes = support::tarBytes({{.name = "././@LongLink", .content = longName + '\0', .type = 'L'},
                                         {.name = "short", .content = "long named"},
                                         {.name = "dir/", .type = '5'}},
                                        0);
  // Two zero blocks of 512 bytes normally end a tar archive; here more entries follow, and the
  // reader has to carry on to them.
  bytes += std::string(1024, '\0');
  // The 700 bytes of a.txt fill one block and part of a second, so the reader must skip the
  // padding to find the next header. The size field of empty.txt has to count as 0, since no data
  // block follows it: read as 1, it would swallow the header of missing/b.txt.
  bytes += support::tarBytes({{.name = "a.txt", .content = std::string(700, 'a')},
                              {.name = "empty.txt", .content = "", .sizeField = "0000000001 "},
                              {.name = "missing/b.txt", .content = "b"},
                              {.name = "c.txt", .content = "c"}});

  const auto result = untar(bytes);

  EXPECT_EQ(result.value, false) << "the file of a folder that does not exist was not written";
  EXPECT_EQ(files::readText(in(Directory::caches, longName)), "long named");
  EXPECT_EQ(files::readText(in(Directory::caches, "a.txt")), std::string(700, 'a'));
  EXPECT_EQ(files::readText(in(Directory::caches, "empty.txt")), "") << "a size ending in a space reads as 0";
  EXPECT_EQ(files::readText(in(Directory::caches, "c.txt")), "c")
      << "the read goes on past an unwritable file";
  EXPECT_FALSE(files::exists(in(Directory::caches, "dir")));
  EXPECT_FALSE(files::exists(in(Directory::caches, "missing")));
  EXPECT_FALSE(files::exists(in(Directory::caches, "short")));
  // The callback runs once for the archive, under the archive's name, and not once for each file.
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{{"pack.tar", false}}));
}

TEST_F(TarTest, AWhollyWrittenArchiveIsASuccessAndReplacesFiles) {
  files::writeText(in(Directory::caches, "a.txt"), "old");
  const auto result =
      untar(support::tarBytes({{.name = "a.txt", .content = "new"}, {.name = "sub/", .type = '5'}}));
  // The entry for "sub/", which already exists, does not spoil the success.
  EXPECT_EQ(result.value, true);
  EXPECT_EQ(files::readText(in(Directory::caches, "a.txt")), "new");
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{{"pack.tar", true}}));
}

TEST_F(TarTest, AnArchiveThatCannotBeOpenedGivesNoValueAndItsMessage) {
  const auto result =
      CMN::tar::untar("absent.tar", Directory::documents, Directory::caches,
                      [this](const std::string& name, bool ok) { calls.emplace_back(name, ok); });
  // No value, rather than false, marks an archive that was never opened, and the callback does not
  // run at all.
  EXPECT_FALSE(result.value);
  EXPECT_EQ(result.message, "Error opening file absent.tar");
  EXPECT_TRUE(calls.empty());
}

struct HostileTar {
  const char* what;
  // A function rather than ready bytes, because the path of the outside folder is known only once
  // the fixture has set up its folders.
  std::function<std::string(const std::string& outside)> bytes;
};

// Each archive tries to write outside the caches folder, to change a file there or to unpack without
// bound; the caches folder and the folder beside it must stay exactly as they were.
TEST_F(TarTest, HostileArchivesAreRefusedAndChangeNothing) {
  const std::string outside = in(Directory::temporary, "outside");
  // The link is already in the caches folder before any archive is unpacked, so a check of the
  // entry's name alone, which has no dot-dot in it, would not notice where escape/through.txt
  // leads.
  std::filesystem::create_directory_symlink(outside, in(Directory::caches, "escape"));
  files::writeText(in(Directory::caches, "keep.txt"), "old");
  // Tar sizes are octal, so eleven sevens claim 8589934591 bytes, far more than the archive holds.
  const std::string hugeSize = "77777777777";
  const std::vector<HostileTar> cases = {
      {"absolute name", [](auto o) { return support::tarBytes({{.name = o + "/abs.txt", .content = "x"}}); }},
      {"dot-dot", [](auto) { return support::tarBytes({{.name = "../outside/up.txt", .content = "x"}}); }},
      {"inner dot-dot",
       [](auto) { return support::tarBytes({{.name = "sub/../../up.txt", .content = "x"}}); }},
      {"long name with dot-dot",
       [](auto) {
         // The climbing path is in the content of the long-name entry, while the header of the
         // file itself says only "ok"; the name has to be checked after the two are joined.
         return support::tarBytes({{.name = "././@LongLink", .content = "../long.txt", .type = 'L'},
                                   {.name = "ok", .content = "x"}});
       }},
      {"through a link in the folder",
       [](auto) { return support::tarBytes({{.name = "escape/through.txt", .content = "x"}}); }},
      {"symlink then a file through it",
       [](auto o) {
         // If the first entry were made as a link, the second would be written through it into the
         // outside folder.
         return support::tarBytes(
             {{.name = "link", .type = '2', .linkname = o}, {.name = "link/via.txt", .content = "x"}});
       }},
      {"hard link",
       [](auto) { return support::tarBytes({{.name = "hard", .type = '1', .linkname = "keep.txt"}}); }},
      {"device files",
       [](auto) {
         return support::tarBytes(
             {{.name = "chr", .type = '3'}, {.name = "blk", .type = '4'}, {.name = "fifo", .type = '6'}});
       }},
      {"bad checksum first",
       [](auto) {
         // The second entry is well formed, yet after.txt must not appear: the archive is given up
         // at the first bad header.
         return support::tarBytes(
             {{.name = "bad", .content = "x", .checksumError = 1}, {.name = "after.txt", .content = "x"}});
       }},
      {"bad magic",
       [](auto) { return support::tarBytes({{.name = "m.txt", .content = "x", .magic = "tarxx"}}); }},
      {"bad version",
       [](auto) { return support::tarBytes({{.name = "v.txt", .content = "x", .version = "01"}}); }},
      {"file cut short over a kept file",
       [](auto) {
         // The first 1000 bytes hold the 512-byte header and 488 of the 2000 content bytes. The
         // keep.txt already on disk must still read "old", so it may not be touched before the new
         // content is complete.
         std::string bytes = support::tarBytes({{.name = "keep.txt", .content = std::string(2000, 'n')}}, 0);
         return bytes.substr(0, 1000);
       }},
      {"size past the archive",
       [&](auto) { return support::tarBytes({{.name = "big.txt", .content = "x", .sizeField = hugeSize}}); }},
      {"more entries than allowed",
       [](auto) {
         // Folder entries write nothing, so last.txt, which comes after more than kMaxEntries of
         // them, is the one thing that would show if the limit were ignored.
         std::vector<TarEntry> entries(CMN::tar::kMaxEntries + 1, TarEntry{.name = "d/", .type = '5'});
         entries.push_back({.name = "last.txt", .content = "x"});
         return support::tarBytes(entries);
       }},
  };
  // Taken after the link and keep.txt are in place and used for every case, so a change made by
  // one case would show in the later ones too.
  const auto before = support::folderSnapshot(rt.files().root(Directory::caches));
  const auto outsideBefore = support::folderSnapshot(rt.files().root(Directory::temporary));
  for (const auto& c : cases) {
    calls.clear();
    EXPECT_EQ(untar(c.bytes(outside)).value, false) << c.what;
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{{"pack.tar", false}})) << c.what;
    EXPECT_EQ(support::folderSnapshot(rt.files().root(Directory::caches)), before) << c.what;
    EXPECT_EQ(support::folderSnapshot(rt.files().root(Directory::temporary)), outsideBefore) << c.what;
  }
}

TEST_F(TarTest, HeaderChecksAreNamedInTheirLogLines) {
  // Each archive breaks a single header field, so each log line can be traced to its own check.
  untar(support::tarBytes({{.name = "a", .content = "x", .checksumError = 1}}));
  untar(support::tarBytes({{.name = "a", .content = "x", .magic = "nope!!"}}));
  untar(support::tarBytes({{.name = "a", .content = "x", .version = "9 "}}));
  EXPECT_THAT(log.lines(), ::testing::IsSupersetOf({"DEBUG: tar.untar() Failed header checksum",
                                                    "DEBUG: tar.untar() Invalid header magic nope!!",
                                                    "DEBUG: tar.untar() Unknown version 9 "}));
}

}  // namespace
