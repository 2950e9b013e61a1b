#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../AppRun.h"
#include "support/StandIn.h"

namespace {

using app::testing::runApp;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

// A fresh folder for the app's documents, removed at the end.
struct DataDir {
  // The process id keeps test processes that run at the same time apart, and the object's own
  // address keeps apart two folders alive in one process.
  fs::path path = fs::temp_directory_path() / ("morglet-online-" + std::to_string(getpid()) + "-" +
                                               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
  DataDir() { fs::create_directories(path); }
  ~DataDir() { fs::remove_all(path); }
};

// The single quotes keep a temporary path with spaces in one argument. `extra` is added as it
// stands, so callers quote the paths inside it themselves.
std::string autoplay(const std::string& extra, const DataDir& data) {
  return "--headless --autoplay --debug --data-dir '" + data.path.string() + "' " + extra;
}

// The lines "outside request: ..." in the order the app sent them.
std::vector<std::string> requestsSent(const std::string& output) {
  std::vector<std::string> sent;
  std::istringstream lines(output);
  const std::string mark = "DEBUG: outside request: ";
  // The mark counts only at the very start of a line: "DEBUG: outside request: POST flurry
  // /events" yields "POST flurry /events", while a line that merely quotes the mark further on is
  // passed over.
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(mark, 0) == 0) sent.push_back(line.substr(mark.size()));
  return sent;
}

std::string field(const nlohmann::json& request, const std::string& name) {
  for (const auto& pair : request["fields"])
    if (pair[0] == name) return pair[1];
  return "<none>";
}

TEST(OnlineRun, StartUpSendsProfileFirstUsePlaceboInstallAndNewSessionInThatOrder) {
  support::StandIn standIn;
  DataDir data;
  const auto run = runApp(autoplay("--services '" + standIn.servicesFile() + "'", data));
  ASSERT_EQ(run.status, 0) << run.output;
  const auto sent = requestsSent(run.output);
  // Stops the test here if there are fewer than five lines, because the range begin() to begin() +
  // 5 below would otherwise run past the end.
  ASSERT_GE(sent.size(), 5u) << run.output;
  EXPECT_THAT(
      std::vector<std::string>(sent.begin(), sent.begin() + 5),
      ElementsAre("GET kissMetricsTracking /s", "GET kissMetricsTracking /e", "GET kissMetricsTracking /s",
                  "POST facebook /{app id}/activities", "GET kissMetricsTracking /e"));
  // The first five places are fixed above, so a Flurry post can only come after them; how many
  // follow, and where, is left open.
  EXPECT_GE(std::count(sent.begin(), sent.end(), "POST flurry /events"), 1);

  const auto kiss = standIn.requests("kissmetrics");
  ASSERT_EQ(kiss.size(), 4u);
  // Gives each request a readable label: its path, then the event name in _n if it has one, else
  // "Placebo1" if that field is present, else "profile". A request to /s without _n but with
  // Placebo1 becomes "/s Placebo1".
  std::vector<std::string> what;
  for (const auto& r : kiss) {
    const std::string name = field(r, "_n");
    what.push_back(std::string(r["path"]) + " " +
                   (name != "<none>"                   ? name
                    : field(r, "Placebo1") != "<none>" ? "Placebo1"
                                                       : "profile"));
  }
  // Sorting takes the arrival order out of the comparison, as the sending order was checked above.
  // Capitals sort before small letters, hence "/s Placebo1" before "/s profile".
  std::sort(what.begin(), what.end());
  EXPECT_THAT(what, ElementsAre("/e First Use", "/e New Session", "/s Placebo1", "/s profile"));
  EXPECT_EQ(standIn.requests("facebook").size(), 1u);
  for (const auto& r : standIn.requests()) EXPECT_NE(r["service"], "unknown") << r.dump();
}

TEST(OnlineRun, OfflineTheWholeStoryPlaysAndNoRequestReachesAnyServer) {
  support::StandIn standIn;
  DataDir data;
  const auto run = runApp(autoplay("--offline --services '" + standIn.servicesFile() + "'", data));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("autoplay: "), std::string::npos);
  EXPECT_NE(run.output.find(" the-end"), std::string::npos) << "the story played to its end";
  EXPECT_TRUE(standIn.requests().empty());
  EXPECT_NE(run.output.find("network: offline, nothing sent"), std::string::npos);
}

// The app's resource tree, but with the build settings of `settings` written by the build's own step.
struct ResourcesWithSettings {
  fs::path path = fs::temp_directory_path() / ("morglet-fake-keys-" + std::to_string(getpid()));
  explicit ResourcesWithSettings(const std::string& settings) {
    // The name holds only the process id, so a folder left by an earlier process with the same id
    // is cleared first, and two of these objects must not be alive at once in one process.
    fs::remove_all(path);
    fs::create_directories(path);
    // Links the real resources instead of copying them. The two settings files are left out
    // because a link under either name could carry a write in this folder through to the real
    // tree.
    for (const auto& entry : fs::directory_iterator(MORGLET_RESOURCES_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name != "build_settings.json" && name != "MorgletDazerEditionConfig.json")
        fs::create_symlink(entry.path(), path / name);
    }
    const std::string command = std::string("'") + MORGLET_CMAKE_COMMAND + "' -DSETTINGS='" + settings +
                                "' -DOUT_DIR='" + path.string() + "' -DEDITION=MorgletDazer -P '" +
                                MORGLET_SOURCE_DIR + "/src/app/BuildSettings.cmake' >/dev/null";
    ok = std::system(command.c_str()) == 0;
  }
  // Removes the links themselves; the resources they point to stay.
  ~ResourcesWithSettings() { fs::remove_all(path); }
  bool ok = false;
};

TEST(OnlineRun, NoKeyOrTokenEverReachesTheOutputOrAnErrorReport) {
  ResourcesWithSettings resources(std::string(MORGLET_SOURCE_DIR) +
                                  "/tests/app/online/fixtures/build-settings-fake-keys.json");
  ASSERT_TRUE(resources.ok);
  // Makes two services fail, so the search below also covers what the app prints and reports when
  // requests go wrong.
  support::StandIn standIn({.behaviours = {"kissmetrics=500", "flurry=drop"}});
  DataDir data;
  const auto run = runApp(autoplay(
      "--services '" + standIn.servicesFile() + "' --resources '" + resources.path.string() + "'", data));
  ASSERT_EQ(run.status, 0) << run.output;
  const auto kiss = standIn.requests("kissmetrics");
  ASSERT_FALSE(kiss.empty());
  // Without this check the searches below would also pass if the app had ignored the fake
  // settings.
  EXPECT_EQ(field(kiss[0], "_k"), "f00dfacecafebabedeadbeef00112233445566ff") << "the fake keys are in use";
  std::string reports;
  for (const auto& r : standIn.requests("remote")) reports += r.dump();
  // The entries can be fragments: the second is just the first 16 characters of the key checked
  // above, so a shortened copy of that key is found too.
  for (const char* secret :
       {"ZQXJFLURRY", "f00dfacecafebabe", "d00dd00dd00d", "987654321012345", "zqxj", "918273645"}) {
    EXPECT_EQ(run.output.find(secret), std::string::npos) << secret;
    EXPECT_EQ(reports.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
