#include "CMN/AssetDownloadManager.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "CMN/AssetManifest.h"
#include "CMN/ServerUtil.h"
#include "OnlineTest.h"
#include "platform/data/Md5.h"
#include "support/Archives.h"
#include "support/ZipFixture.h"

namespace {

namespace AM = CMN::AssetManager;
using AM::AssetFileDescriptor;
using platform::Directory;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;

// pct is empty for a report that carries no progress, such as the final "complete", and two
// reports are equal only if both parts are.
struct Report {
  std::string status;
  std::optional<double> pct;
  bool operator==(const Report&) const = default;
};
// Lets gtest print a report in a failed comparison, leaving out the number when there is none.
std::ostream& operator<<(std::ostream& out, const Report& r) {
  return out << r.status << (r.pct ? " " + std::to_string(*r.pct) : "");
}

class AssetDownloadManagerTest : public cmn::testing::OnlineTest {
 protected:
  // serve() writes its archives here, so the folder has to exist before the first one.
  AssetDownloadManagerTest() { platform::files::makeFolders(files.file("assets")); }

  // An archive on the content servers, with the manifest of its files; its descriptor.
  AssetFileDescriptor serve(const std::string& name, std::vector<support::ZipEntry> entries) {
    std::string manifest;
    for (const auto& e : entries) manifest += (manifest.empty() ? "" : ",") + e.name;
    entries.push_back({AM::manifestNameOf(name), manifest});
    const std::string path = files.file("assets/" + name);
    support::makeZip(path, entries);
    // Size and digest are taken from the finished archive, so the descriptor fits exactly; a test
    // that wants a mismatch changes one of them afterwards.
    return {.name = name,
            .size = double(platform::files::readBytes(path)->size()),
            .md5 = *platform::md5OfFile(path)};
  }
  std::string documents(const std::string& name) { return documentsPath(name); }

  // Starts the request and records what it reports.
  std::vector<Report>& start(const std::string& id, const std::vector<AssetFileDescriptor>& archives,
                             int priority = 3) {
    // A std::map does not move its values when others are added, so references for several ids can
    // be held at once. Starting an id again empties its list, leaving the reports of the new
    // request alone.
    auto& out = reports[id];
    out.clear();
    EXPECT_TRUE(AM::startAssetDownload(id, archives,
                                       [this, &out, id](const std::string& s, std::optional<double> pct) {
                                         // Recorded twice: by request for its own history, and in
                                         // one common list for the order between requests.
                                         out.push_back({s, pct});
                                         order.push_back(id + ":" + s);
                                       },
                                       {.priority = priority}));
    return out;
  }
  // Looks at the last report only; any status but these four, such as "downloaded", means that the
  // request is still on its way.
  static bool ended(const std::vector<Report>& r) {
    return !r.empty() && (r.back().status == "complete" || r.back().status == "failed" ||
                          r.back().status == "noNetwork" || r.back().status == "cancelled");
  }
  void awaitEnd(const std::vector<Report>& r) {
    pumpUntil([&] { return ended(r); });
    settle();
  }
  std::vector<std::string> archivesRequested() {
    std::vector<std::string> out;
    for (const auto& request : standIn.requests()) {
      const std::string path = request["path"];
      // "/assets/" has 8 characters, so "/assets/a.zip" gives "a.zip". Retries appear again, in
      // the order of arrival, and requests to other paths, such as those for metrics, are left
      // out.
      if (path.starts_with("/assets/")) out.push_back(path.substr(8));
    }
    return out;
  }
  std::optional<std::string> stateOf(const std::string& name) {
    return AM::getAssetState(name, Directory::documents);
  }

  // A report that never came gives order.size(), which is past every real position.
  long positionOf(const std::string& report) const {
    return std::find(order.begin(), order.end(), report) - order.begin();
  }

  std::map<std::string, std::vector<Report>> reports;
  std::vector<std::string> order;  // "id:status" of every report, in turn
};

TEST_F(AssetDownloadManagerTest, AnAssetIsFetchedCheckedUnpackedAndReportedComplete) {
  const auto pack = serve("pack@2x.zip", {{"one.png", "1"}, {"sub/two.png", "2"}});
  auto& r = start("pack", {pack});
  awaitEnd(r);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back(), (Report{"complete", std::nullopt}));
  // The transfer alone brings the progress to 80; unpacking is still to come.
  EXPECT_THAT(r, Contains(Report{"downloaded", 80}));
  EXPECT_EQ(platform::files::readText(documents("sub/two.png")), "2");
  // The manifest stays on the device while the archive is deleted: deleteZipFiles() goes by it
  // later to find the asset's files.
  EXPECT_TRUE(platform::files::exists(documents("pack@2x.manifest")));
  EXPECT_FALSE(platform::files::exists(documents("pack@2x.zip")));
  EXPECT_EQ(stateOf("pack@2x.zip"), "DLCompleted");
  EXPECT_EQ(AM::checkAssetStatus("pack", {pack}).status, "complete");
  // One entry means one transfer, with no retry and no second fetch.
  EXPECT_EQ(archivesRequested(), std::vector<std::string>{"pack@2x.zip"});
}

// One at a time per priority 1, the highest priority first, and a priority-1 request waiting for the
// one before it to leave the queue even after its own archives are in.
TEST_F(AssetDownloadManagerTest, RequestsRunByPriorityWithinTheirLimits) {
  const auto a = serve("a.zip", {{"a.txt", "a"}});
  const auto b = serve("b.zip", {{"b.txt", "b"}});
  const auto c = serve("c.zip", {{"c.txt", "c"}});
  const auto d = serve("d.zip", {{"d.txt", "d"}});
  // All four are started before the first wait, so the order of the transfers comes from the queue
  // and not from the order of these lines.
  auto& ra = start("A", {a}, 1);
  auto& rb = start("B", {b}, 1);
  auto& rc = start("C", {c}, 3);
  auto& rd = start("D", {d}, 5);
  for (auto* r : {&ra, &rb, &rc, &rd}) awaitEnd(*r);
  // Priority 5 goes first, then 3; A and B share priority 1 and keep the order in which they were
  // started.
  EXPECT_EQ(archivesRequested(), (std::vector<std::string>{"d.zip", "c.zip", "a.zip", "b.zip"}));
  for (auto* r : {&ra, &rb, &rc, &rd}) EXPECT_EQ(r->back().status, "complete");
  // B does not begin until A has finished completely, unpacking included.
  EXPECT_LT(positionOf("A:complete"), positionOf("B:downloading"));
  EXPECT_LT(positionOf("C:downloaded"), positionOf("C:complete"));
}

TEST_F(AssetDownloadManagerTest,
       ACancelledRequestLeavesWhenItsTurnComesAndAnAssetOnTheDeviceIsNotFetchedAgain) {
  const auto a = serve("a.zip", {{"a.txt", "a"}});
  const auto b = serve("b.zip", {{"b.txt", "b"}});
  auto& ra = start("A", {a});
  auto& rb = start("B", {b});
  // B is still waiting. Its status changes at once, but the report comes when its turn does, and
  // b.zip is never requested.
  AM::cancelAssetDownload("B");
  EXPECT_EQ(AM::checkAssetStatus("B", {b}).status, "cancelled");
  awaitEnd(ra);
  pumpUntil([&] { return ended(rb); });
  EXPECT_EQ(rb, (std::vector<Report>{{"cancelled", std::nullopt}}));
  EXPECT_EQ(archivesRequested(), std::vector<std::string>{"a.zip"});
  EXPECT_EQ(AM::checkAssetStatus("A", {a}).status, "complete");
  auto& again = start("A", {a});
  awaitEnd(again);
  // A single report with no "downloading" before it, and the list of requests below has not grown.
  EXPECT_EQ(again, (std::vector<Report>{{"complete", std::nullopt}}))
      << "an asset on the device is not fetched again";
  EXPECT_EQ(archivesRequested(), std::vector<std::string>{"a.zip"});
}

TEST_F(AssetDownloadManagerTest, TwoNetworkFailuresEndInNoNetworkAndCancelWhatWaits) {
  // Both content servers fail, so the retry on the other one fails as well.
  standIn.setBehaviour("content1", "500");
  standIn.setBehaviour("content2", "500");
  const auto a = serve("a.zip", {{"a.txt", "a"}});
  const auto b = serve("b.zip", {{"b.txt", "b"}});
  auto& ra = start("A", {a}, 1);
  auto& rb = start("B", {b}, 1);
  awaitEnd(ra);
  pumpUntil([&] { return ended(rb); });
  EXPECT_EQ(ra.back().status, "noNetwork");
  // B was only waiting: it ends without a transfer of its own, as the list of requests confirms.
  EXPECT_EQ(rb.back().status, "cancelled");
  EXPECT_EQ(archivesRequested(), (std::vector<std::string>{"a.zip", "a.zip"}))
      << "one retry, on the next server";
  EXPECT_EQ(stateOf("a.zip"), "DLError");
}

TEST_F(AssetDownloadManagerTest, AFailedTransferIsRetriedOnTheNextServerAndEachAttemptIsAnEvent) {
  // The events are counted from the requests sent to the metrics service, so logging has to be on
  // and a key set before the download starts.
  CMN::globals().kLogMetric = true;
  CMN::globals().kKISSMetricsAPIKey = "k";
  const auto a = serve("a.zip", {{"a.txt", "a"}});
  // The server the first attempt goes to fails; the retry goes to the next.
  const std::string firstServer = CMN::ServerUtil::getContentServerURL();
  standIn.setBehaviour(firstServer.substr(firstServer.rfind('/') + 1), "500");
  auto& r = start("A", {a});
  awaitEnd(r);
  EXPECT_EQ(r.back().status, "complete");
  EXPECT_EQ(archivesRequested().size(), 2u);
  std::multiset<std::string> events;
  // Two attempts make two starts, one failure and one success, four events in all. A multiset
  // keeps the repeated start and ignores the order of arrival.
  for (const auto& request : awaitRequests(4, "kissmetrics")) {
    for (const auto& [key, value] : cmn::testing::fieldsOf(request))
      if (key == "_n") events.insert(value);
  }
  EXPECT_EQ(events, (std::multiset<std::string>{"Tar Download Start", "Tar Download Start",
                                                "Tar Download Failed - Network", "Tar Download Success"}));
}

TEST_F(AssetDownloadManagerTest, AWrongDigestIsDeletedAndRetriedOnceThenFailedNeverComplete) {
  auto a = serve("a.zip", {{"a.txt", "a"}});
  // Changed after the archive is served: the transfer itself succeeds and the check of the content
  // is what fails, once for each of the two attempts.
  a.md5 = std::string(32, '0');
  auto& r = start("A", {a});
  awaitEnd(r);
  EXPECT_EQ(r.back().status, "failed");
  EXPECT_THAT(r, ::testing::Not(Contains(Report{"complete", std::nullopt})));
  EXPECT_EQ(archivesRequested().size(), 2u);
  EXPECT_EQ(stateOf("a.zip"), "DLError");
  // Neither the archive nor its file is there, so nothing was unpacked from an archive that failed
  // the check.
  EXPECT_FALSE(platform::files::exists(documents("a.zip")));
  EXPECT_FALSE(platform::files::exists(documents("a.txt")));
  EXPECT_EQ(AM::checkAssetStatus("A", {a}).status, "doesntExist");
}

// A run killed mid-download or mid-unpacking leaves its states behind: an archive that is not on the
// device whole is fetched anew, one that is is unpacked without a transfer, and neither is reported
// on the device until it is.
TEST_F(AssetDownloadManagerTest, TheStatesOfAKilledRunAreRepairedAndItsAssetsFetchedAgain) {
  const auto half = serve("half.zip", {{"h.txt", "h"}});
  const auto whole = serve("whole.zip", {{"w.txt", "w"}});
  const auto bytes = *platform::files::readBytes(files.file("assets/half.zip"));
  // Half of the bytes, so the file falls short of the size and digest in its descriptor.
  platform::files::writeBytes(documents("half.zip"), {bytes.begin(), bytes.begin() + bytes.size() / 2});
  platform::files::writeBytes(documents("whole.zip"),
                              *platform::files::readBytes(files.file("assets/whole.zip")));
  // The states a run would leave if it was stopped during the transfer and between transfer and
  // unpacking.
  AM::setAssetState("half.zip", AM::kAppState_DownloadStarted, Directory::documents);
  AM::setAssetState("whole.zip", AM::kAppState_DownloadedTar, Directory::documents);
  const std::vector<AssetFileDescriptor> archives = {half, whole};

  AM::validateAssetStatusOnAppStart(archives);
  // The state of the half archive turns into an error, while the whole one keeps "DLTar", which
  // lets it be unpacked without a transfer. Together they still count as not on the device.
  EXPECT_EQ(stateOf("half.zip"), "DLError");
  EXPECT_EQ(stateOf("whole.zip"), "DLTar");
  EXPECT_EQ(AM::checkAssetStatus("both", archives).status, "doesntExist");

  auto& r = start("both", archives);
  awaitEnd(r);
  EXPECT_EQ(r.back().status, "complete");
  // whole.zip is missing from the list although its file is unpacked below: it came from the
  // archive already on the device.
  EXPECT_EQ(archivesRequested(), std::vector<std::string>{"half.zip"});
  EXPECT_EQ(platform::files::readText(documents("h.txt")), "h");
  EXPECT_EQ(platform::files::readText(documents("w.txt")), "w");
}

// A real run killed with SIGKILL while its archive is on the way: the next run repairs the state the
// killed one left, never calls the asset on the device, and fetches it anew.
TEST_F(AssetDownloadManagerTest, ARunKilledMidDownloadIsRepairedAtTheNextStart) {
  const auto pack = serve("pack.zip", {{"p.txt", "p"}});
  // The delay keeps the transfer under way long enough for the kill to land in the middle of it.
  standIn.setBehaviour("content1", "slow:3000");
  standIn.setBehaviour("content2", "slow:3000");
  // The child works on its own copy of memory, so the parent's manager knows nothing of that
  // download; what passes between the two runs is what lies on disk.
  const pid_t child = ::fork();
  if (child == 0) {
    AM::startAssetDownload("pack", {pack}, {});
    // Keeps the child working until the signal comes. Should none come, it leaves through _exit(),
    // which runs no destructors, and so does not clear away the folders the parent still uses.
    platform::testing::pumpUntil(
        rt, [] { return false; }, 10000);  // until killed
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  const std::string statusFile = documents(AM::kStatusFileName);
  const bool started = platform::testing::untilOnWallClock(
      [&] {
        // The status file is the one sign of progress the parent can see. The wait goes by the
        // wall clock, as the parent's runtime does not drive the child.
        return platform::files::readText(statusFile).value_or("").find("pack.zip=DLStarted") !=
               std::string::npos;
      },
      5000, [](double) {});
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Checked after the child has been killed and waited for, so a failure here leaves no process
  // behind.
  ASSERT_TRUE(started) << "the killed run had begun its download";
  // Takes away the slowness set above before the parent makes its own request.
  standIn.reset();

  AM::validateAssetStatusOnAppStart({pack});
  EXPECT_EQ(stateOf("pack.zip"), "DLError");
  EXPECT_EQ(AM::checkAssetStatus("pack", {pack}).status, "doesntExist");
  auto& r = start("pack", {pack});
  awaitEnd(r);
  EXPECT_EQ(r.back().status, "complete");
  EXPECT_EQ(platform::files::readText(documents("p.txt")), "p");
}

// Each archive has the right digest, so only its contents are refused; the folder keeps the
// previous asset exactly as it was.
TEST_F(AssetDownloadManagerTest, HostileArchivesFailAndLeaveTheFolderAsItWas) {
  // Puts keep.txt with "old" on the device. Each bad archive starts with its own keep.txt, so
  // unpacking straight into the folder would overwrite it before the bad entry was reached.
  const auto previous = serve("old.zip", {{"keep.txt", "old"}});
  auto& r0 = start("old", {previous});
  awaitEnd(r0);
  struct Case {
    const char* what;
    std::vector<support::ZipEntry> entries;
    bool cutShort = false;  // the archive ends half way; its digest is of what is left
  };
  const std::vector<Case> cases = {
      {"climbs out", {{"keep.txt", "new"}, {"../outside.txt", "x"}}},
      {"absolute", {{"keep.txt", "new"}, {"/tmp/abs.txt", "x"}}},
      {"a link", {{"keep.txt", "new"}, {"link", "/etc/passwd", support::ZipEntry::link}}},
      {"a device", {{"keep.txt", "new"}, {"dev", "", support::ZipEntry::device}}},
      {"cut short", {{"keep.txt", "new"}, {"big.txt", std::string(100000, 'b')}}, true},
  };
  int n = 0;
  for (const auto& [what, entries, cutShort] : cases) {
    // A name of its own for each case, bad1.zip to bad5.zip, keeps the state and the archive of
    // one from affecting the next.
    const std::string name = "bad" + std::to_string(++n) + ".zip";
    auto bad = serve(name, entries);
    if (cutShort) {
      const std::string path = files.file("assets/" + name);
      auto bytes = *platform::files::readBytes(path);
      bytes.resize(bytes.size() / 2);
      platform::files::writeBytes(path, bytes);
      // Describes the shortened bytes, so size and digest match and the damage comes to light only
      // on unpacking.
      bad = {.name = name, .size = double(bytes.size()), .md5 = *platform::md5OfFile(path)};
    }
    auto before = support::folderSnapshot(rt.files().root(Directory::documents));
    auto& r = start(name, {bad});
    awaitEnd(r);
    EXPECT_EQ(r.back().status, "failed") << what;
    auto after = support::folderSnapshot(rt.files().root(Directory::documents));
    // The status file and the downloaded archive may rightly differ between the two moments;
    // everything else has to be the same.
    for (auto* snapshot : {&before, &after}) {
      snapshot->erase(AM::kStatusFileName);
      snapshot->erase(name);
    }
    EXPECT_EQ(after, before) << what;
    EXPECT_EQ(stateOf(name), "DLError") << what;
  }
  EXPECT_EQ(platform::files::readText(documents("keep.txt")), "old");
}

TEST_F(AssetDownloadManagerTest, DeletingKeepsSharedFilesAndRefusesNamesOutsideTheFolder) {
  const auto a = serve("a.zip", {{"a.txt", "a"}, {"shared.txt", "s"}});
  const auto b = serve("b.zip", {{"b.txt", "b"}, {"shared.txt", "s"}});
  auto& ra = start("A", {a});
  auto& rb = start("B", {b});
  awaitEnd(ra);
  awaitEnd(rb);
  const std::string outside = rt.files().root(Directory::temporary) + "/outside.txt";
  platform::files::makeFolders(rt.files().root(Directory::temporary));
  platform::files::writeText(outside, "mine");
  // Replaces the manifest that came with the archive. It lists a.txt, shared.txt after a line
  // break, a path climbing out of the folder, an absolute path and the folder "sub"; of these,
  // only a.txt may be deleted.
  platform::files::writeText(documents("a.manifest"),
                             "a.txt,\nshared.txt,../" + std::string("tmp/outside.txt,") + outside + ",sub");
  platform::files::makeFolders(documents("sub"));

  AM::deleteZipFiles({a});
  EXPECT_FALSE(platform::files::exists(documents("a.txt")));
  EXPECT_FALSE(platform::files::exists(documents("a.manifest")));
  EXPECT_EQ(platform::files::readText(documents("shared.txt")), "s") << "b.manifest lists it too";
  EXPECT_EQ(platform::files::readText(outside), "mine");
  EXPECT_TRUE(platform::files::isFolder(documents("sub")));
  EXPECT_TRUE(log.contains("ERROR: assetManager.deleteZipFiles() refused to delete " + outside +
                           ": not a file inside the asset folder"));
  // Deleting clears the archive's state altogether instead of marking an error, and B stays
  // complete because its shared file was left in place.
  EXPECT_EQ(stateOf("a.zip"), std::nullopt);
  EXPECT_EQ(AM::checkAssetStatus("B", {b}).status, "complete");
}

}  // namespace
