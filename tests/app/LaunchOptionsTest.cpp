/*
 * Follows launch options from the command line to their effect on a running app. Parsing is
 * checked directly, the back key on an app launched within the test, and the environment and the
 * exit signal on the real binary, whose output is searched. The signal test drives the binary
 * through a small shell script, because it has to run, be signalled and be waited for.
 */
#include <gtest/gtest.h>

#include "AppRun.h"
#include "CMN/KitTest.h"
#include "QuietServices.h"
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/StorySelectorScene.h"
#include "platform/scene/SceneManager.h"
#include "support/TestRuntime.h"

#ifndef MORGLET_RESOURCES_DIR
#error "MORGLET_RESOURCES_DIR names the resource tree of the build"
#endif

namespace {

// For arguments that must parse: a refusal makes std::get throw and fails the calling test.
app::CommandLine parsed(std::vector<const char*> args) {
  args.insert(args.begin(), "morglet-dazer");
  return std::get<app::CommandLine>(app::parseCommandLine(static_cast<int>(args.size()), args.data()));
}

TEST(LaunchOptions, TheCommandLineSwitchesTheGalleryTheBackKeyAndTheEnvironment) {
  const auto line = parsed({"--gallery", "--back-key", "--environment", "simulator"});
  EXPECT_TRUE(line.gallery);
  EXPECT_TRUE(line.backKey);
  EXPECT_EQ(line.environment, "simulator");
  const auto plain = parsed({});
  EXPECT_FALSE(plain.gallery || plain.backKey || plain.environment);
  const char* bad[] = {"morglet-dazer", "--environment", "phone"};
  // Called directly because parsed() would throw on the refusal expected here; the count of 3
  // includes the program name.
  EXPECT_TRUE(std::holds_alternative<std::string>(app::parseCommandLine(3, bad)));
}

TEST(LaunchOptions, ADebugBuildRunsAsTheSimulatorUnlessToldOtherwise) {
  cmn::testing::TempFolder data;
  const auto run = [&](const std::string& more) {
    return app::testing::runApp("--headless --debug --run-for 100 --data-dir '" + data.path() + "' " + more)
        .output;
  };
#ifdef NDEBUG
  // The expected default follows this test's own NDEBUG setting, so the test and the app binary
  // have to be built alike.
  const char* byDefault = "environment: device";
#else
  const char* byDefault = "environment: simulator";
#endif
  EXPECT_NE(run("").find(byDefault), std::string::npos);
  EXPECT_NE(run("--environment simulator").find("environment: simulator"), std::string::npos);
  EXPECT_NE(run("--environment device").find("environment: device"), std::string::npos);
}

// The story's scenes register no way back: with the handling on, back on the selector ends the app.
TEST(LaunchOptions, WithBackKeyHandlingBackOnTheStorySelectorEndsTheApp) {
  for (const bool handling : {false, true}) {
    support::TestRuntime rt;
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    app::Startup::launch(rt, app::Startup::thisBuild(), app::testing::quietServices(),
                         {.backKeyHandling = handling});
    rt.advance(100);
    ASSERT_EQ(rt.scenes().currentSceneName(), StorySelectorScene::kName);
    EXPECT_FALSE(rt.key("back", "down"));
    // The release is handled, and the exit requested, exactly when the option is on; the down
    // phase is not taken in either case.
    EXPECT_EQ(rt.key("back", "up"), handling);
    EXPECT_EQ(rt.exitRequested(), handling);
    // Reset inside the loop, so the second launch does not begin with what the first one set.
    CMN::globals() = {};
  }
}

}  // namespace

namespace {

// SIGTERM is the system's exit event for a headless run too: the run ends, reporting the exit once.
TEST(LaunchOptions, SigtermEndsAHeadlessRunWithOneExitEvent) {
  cmn::testing::TempFolder folder;
  const std::string script = folder.file("run.sh");
  // The run would last 1e12 ms, so only the signal can end it in time. The script's last command
  // is wait, which makes the app's exit status the script's own. The watchdog's output goes to
  // /dev/null because it would otherwise hold the pipe open, and the reading below would go on
  // until its sleep ended.
  ASSERT_TRUE(platform::files::writeText(
      script, "'" + std::string(MORGLET_APP_BINARY) +
                  "' --headless --debug --run-for 1e12 &\npid=$!\nsleep 0.5\nkill -TERM $pid\n"
                  // Should it not end, the test fails instead of hanging.
                  "(sleep 20; kill -KILL $pid) >/dev/null 2>&1 &\nwait $pid\n"));
  FILE* pipe = popen(("sh '" + script + "' 2>&1").c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  // Reads until the pipe closes, so the output is complete before pclose collects the status.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  // A run ended by the watchdog's KILL makes wait report 137, which is 128 plus 9, and fails here.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  std::size_t exits = 0;
  for (std::size_t at = output.find("system event: applicationExit"); at != std::string::npos;
       at = output.find("system event: applicationExit", at + 1))
    ++exits;
  EXPECT_EQ(exits, 1u) << output;
}

}  // namespace
