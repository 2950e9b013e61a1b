#include "app/StoryPack.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CMN/AssetManifest.h"
#include "CMN/online/OnlineTest.h"
#include "app/StoryPackCheck.h"
#include "platform/data/Md5.h"
#include "platform/system/ModuleRegistry.h"
#include "support/ZipFixture.h"

namespace {

namespace AM = CMN::AssetManager;
using support::ZipEntry;

constexpr const char* kData = "story_momo_data";

// The second story's built files, read from this build's resource tree.
std::vector<ZipEntry> momoEntries() {
  // The story data is always entry 0, followed by the files it names; the test that spoils the
  // data relies on that place.
  const std::string data = platform::ModuleRegistry::fileNameOf(kData);
  const auto text = platform::files::readText(platform::files::join(MORGLET_RESOURCES_DIR, data));
  // ASSERT macros return without a value and cannot be used in a function that returns entries.
  // EXPECT with value_or carries on instead, so one run names all the missing files.
  EXPECT_TRUE(text) << "the build made " << data;
  std::vector<ZipEntry> entries = {{data, text.value_or("")}};
  const auto module = platform::json::decode(text.value_or(""));
  for (const std::string& file : app::storyFilesOf(app::readStoryData(module.value_or(nullptr), kData))) {
    const auto bytes = platform::files::readText(platform::files::join(MORGLET_RESOURCES_DIR, file));
    EXPECT_TRUE(bytes) << "the build made " << file;
    entries.push_back({file, bytes.value_or("")});
  }
  return entries;
}

class StoryPackTest : public cmn::testing::OnlineTest {
 protected:
  // serve() writes its archive into this folder and does not create it.
  StoryPackTest() { platform::files::makeFolders(files.file("assets")); }

  // Serves the archive of these entries and its manifest, and lists it as the pack "momo".
  app::StoryPack serve(std::vector<ZipEntry> entries, const std::string& archive = "momo_pack.zip") {
    // The manifest is made from the entries as given, before it is added itself. An entry a test
    // adds or removes is therefore added to or removed from the manifest as well, and the two
    // still agree.
    std::string manifest;
    for (const auto& e : entries) manifest += (manifest.empty() ? "" : ",") + e.name;
    entries.push_back({AM::manifestNameOf(archive), manifest});
    const std::string path = files.file("assets/" + archive);
    support::makeZip(path, entries);
    // Size and digest are measured on the finished archive, so a pack that is not altered
    // afterwards matches its record.
    const nlohmann::json list = {{"packs",
                                  {{{"id", "momo"},
                                    {"name", "Momo the Cloud"},
                                    {"image", "story_momo_cover.png"},
                                    {"data", kData},
                                    {"color", {{"r", 0.36}, {"g", 0.62}, {"b", 0.93}}},
                                    {"archive",
                                     {{"name", archive},
                                      {"size", platform::files::readBytes(path)->size()},
                                      {"md5", *platform::md5OfFile(path)}}}}}}};
    const auto packs = app::parseStoryPacks(list);
    EXPECT_EQ(packs.size(), 1u);
    // at() throws if the parser left the entry out, which fails the test instead of reading past
    // the end of an empty list.
    return packs.at(0);
  }

  // Downloads the pack and answers its last report.
  std::string download(const app::StoryPack& pack) {
    // The callback holds a reference to this list, so the function keeps pumping until the
    // download has ended before it returns.
    std::vector<std::string> reports;
    EXPECT_TRUE(app::downloadStoryPack(pack, [&](const std::string& status, std::optional<double> pct) {
      reports.push_back(status);
      if (status == "downloading") {
        // The percentage stays at 99 or below while data is coming in; only the status "complete"
        // says that the pack is whole.
        EXPECT_TRUE(pct && *pct >= 0 && *pct <= 99);
      }
    }));
    // "queued", "downloading" and "downloaded" are steps on the way, and any other status counts
    // as the end. "downloaded" is not the end, because the archive still has to be unpacked and
    // checked.
    pumpUntil([&] {
      return !reports.empty() && reports.back() != "queued" && reports.back() != "downloading" &&
             reports.back() != "downloaded";
    });
    // Gives a report that comes late the chance to arrive, so the one returned is really the last.
    settle();
    return reports.empty() ? "<none>" : reports.back();
  }
};

TEST_F(StoryPackTest, APackIsFetchedCheckedAndItsStoryReadFromItsOwnFolder) {
  const auto pack = serve(momoEntries());
  // Before the download the pack is not ready and its data reads as empty, so the same checks
  // further down show a change.
  EXPECT_FALSE(app::isStoryPackReady(pack));
  EXPECT_TRUE(app::loadStoryPackData(pack).empty());
  ASSERT_EQ(download(pack), "complete") << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(app::isStoryPackReady(pack));
  const auto story = app::loadStoryPackData(pack);
  ASSERT_EQ(story.size(), 3u);
  EXPECT_EQ(story[0].name, "Over the hill");
  const std::string folder = app::storyPackFolder(pack);
  // The folder is named after the pack's id under documents, and files keep their own paths inside
  // it.
  EXPECT_EQ(folder, documentsPath("story_packs/momo"));
  for (const auto& file : app::storyFilesOf(story))
    EXPECT_TRUE(platform::files::exists(platform::files::join(folder, file))) << file;
  EXPECT_FALSE(platform::files::exists(documentsPath("story_momo_data.json"))) << "nothing at the root";
  EXPECT_FALSE(log.contains("ERROR"));
}

// Each pack is refused as a whole: no book to offer, no file of it left, and an error line.
TEST_F(StoryPackTest, APackThatIsNotWhatItSaysIsRefusedAndLeavesNoFiles) {
  // spoil changes the entries before they are zipped, while wrongMd5 changes only the list record.
  // status is the last report expected and error a part of the log line that goes with it.
  struct Case {
    const char* what;
    std::function<void(std::vector<ZipEntry>&)> spoil;
    bool wrongMd5 = false;
    const char* status;
    const char* error;
  };
  // The status tells the stage: "failed" where the digest or the unzipping goes wrong, "refused"
  // where the content is turned down. The missing picture is also missing from the manifest, so
  // only the names in the story data can show that it should be there.
  const std::vector<Case> cases = {
      {"a missing picture",
       [](auto& e) {
         std::erase_if(e, [](const ZipEntry& z) { return z.name == "images/momo/bg_scene2.jpg"; });
       },
       false, "refused", "missing file: images/momo/bg_scene2.jpg"},
      {"an entry that climbs out",
       [](auto& e) {
         e.push_back({"../../escape.txt", "x"});
       },
       false, "failed", "unzip failed"},
      {"a hidden entry",
       [](auto& e) {
         e.push_back({"audio/.hidden", "x"});
       },
       false, "refused", "entry with an unsafe name: audio/.hidden"},
      {"story data that names a file outside",
       [](auto& e) {
         auto story = nlohmann::json::parse(e[0].content);
         story[0]["introSound"] = "../../../etc/passwd";
         e[0].content = story.dump();
       },
       false, "refused", "story data names an unsafe file"},
      {"a wrong digest", [](auto&) {}, true, "failed", "HASH ERROR: pack5.zip"},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto entries = momoEntries();
    c.spoil(entries);
    // Each case gets an archive name of its own, pack1.zip to pack5.zip, and the last expected
    // error contains that number. Adding a case before it changes the name to expect. All cases
    // share the id "momo" and so one folder, which must be gone again before the next case.
    auto pack = serve(entries, "pack" + std::to_string(++n) + ".zip");
    // Changed after parsing, so the archive and its content stay whole and the digest alone is at
    // fault.
    if (c.wrongMd5) pack.archive.md5 = std::string(32, '0');
    log.clear();
    EXPECT_EQ(download(pack), c.status) << c.what;
    EXPECT_FALSE(app::isStoryPackReady(pack)) << c.what;
    EXPECT_FALSE(platform::files::exists(app::storyPackFolder(pack))) << c.what;
    EXPECT_FALSE(platform::files::exists(documentsPath("escape.txt"))) << c.what;
    EXPECT_TRUE(log.contains(c.error)) << c.what;
  }
}

TEST_F(StoryPackTest, AListEntryWithAnUnsafeIdOrArchiveNameOrAMissingFieldIsLeftOut) {
  const nlohmann::json color = {{"r", 0}, {"g", 0}, {"b", 0}};
  const nlohmann::json archive = {{"name", "a.zip"}, {"size", 1}, {"md5", "x"}};
  // Five entries, of which only "ok" may remain. The others have the id "..", an archive name that
  // leads out of the folder, an id with a dot in it, and no image, data, colour or archive.
  const nlohmann::json list = {
      {"packs",
       {{{"id", ".."}, {"name", "n"}, {"image", "i"}, {"data", "d"}, {"color", color}, {"archive", archive}},
        {{"id", "ok"}, {"name", "n"}, {"image", "i"}, {"data", "d"}, {"color", color}, {"archive", archive}},
        {{"id", "b"},
         {"name", "n"},
         {"image", "i"},
         {"data", "d"},
         {"color", color},
         {"archive", {{"name", "../a.zip"}, {"size", 1}, {"md5", "x"}}}},
        {{"id", "momo.unzip"},
         {"name", "n"},
         {"image", "i"},
         {"data", "d"},
         {"color", color},
         {"archive", archive}},
        {{"id", "c"}, {"name", "n"}}}}};
  const auto packs = app::parseStoryPacks(list);
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].id, "ok");
  // One line for each entry left out: five listed, one kept.
  EXPECT_EQ(log.count("parseStoryPacks() pack "), 4);
}

// A real run killed while the pack is on its way: the next start never offers the half pack, and
// fetches it anew.
TEST_F(StoryPackTest, ARunKilledMidDownloadNeverOffersAHalfPack) {
  const auto pack = serve(momoEntries());
  // Both servers are slowed down, so the kill falls while the transfer is still running.
  standIn.setBehaviour("content1", "slow:3000");
  standIn.setBehaviour("content2", "slow:3000");
  // The child inherits the pack and the fixture, and uses the same folders on disk. The parent can
  // therefore follow its progress through the status file.
  const pid_t child = ::fork();
  if (child == 0) {
    app::downloadStoryPack(pack, {});
    // The condition is never true, so the child keeps the download going until it is killed or the
    // limit runs out. _exit then ends it without running the destructors or the rest of the test
    // run it copied from the parent.
    platform::testing::pumpUntil(
        rt, [] { return false; }, 10000);  // until killed
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  const std::string statusFile = platform::files::join(app::storyPackFolder(pack), AM::kStatusFileName);
  // Waits in real time, since the child's progress does not depend on this process's runtime,
  // until the status file says that the download has started.
  const bool started = platform::testing::untilOnWallClock(
      [&] {
        return platform::files::readText(statusFile).value_or("").find("DLStarted") != std::string::npos;
      },
      5000, [](double) {});
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Checked only after the child has been killed and waited for, so a failure here leaves no
  // process behind.
  ASSERT_TRUE(started) << "the killed run had begun its download";
  standIn.reset();

  // Plays the part of the next start in this process. What the killed run left must neither count
  // as ready nor stand in the way of a new download.
  app::validateStoryPacksOnAppStart({pack});
  EXPECT_FALSE(app::isStoryPackReady(pack));
  EXPECT_TRUE(app::loadStoryPackData(pack).empty());
  EXPECT_EQ(download(pack), "complete");
  EXPECT_TRUE(app::isStoryPackReady(pack));
}

}  // namespace
