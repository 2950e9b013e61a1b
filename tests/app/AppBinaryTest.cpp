/*
 * Runs the built program as a separate process through runApp and judges it from outside, by its
 * exit status, its printed output and the files it leaves. The fixture's temporary folder serves
 * as the program's data folder, and GoogleTest builds a new fixture for each test, so use counts
 * and screenshots never carry over from one test to another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AppRun.h"
#include "CMN/KPUtil/SplitString.h"
#include "CMN/KitTest.h"

namespace {

using app::testing::AppRun;
using app::testing::runApp;

class AppBinaryTest : public ::testing::Test {
 protected:
  std::string headlessIn(const std::string& extra = "") const {
    return "--headless --data-dir '" + data.path() + "' --run-for 1000 " + extra;
  }
  cmn::testing::TempFolder data;
};

TEST_F(AppBinaryTest, EachRunCountsOneUseInTheDataFolder) {
  ASSERT_EQ(runApp(headlessIn()).status, 0);
  ASSERT_EQ(runApp(headlessIn("--seed 7")).status, 0);
  const auto states = platform::files::readText(data.file("Documents/app_states.txt"));
  ASSERT_TRUE(states);
  // Splitting first makes the search match a whole entry, so a count of 20 would not pass for 2.
  const auto entries = CMN::KPUtil::splitString(*states, ",");
  EXPECT_NE(std::find(entries.begin(), entries.end(), "AppUseCount=2"), entries.end()) << *states;
}

TEST_F(AppBinaryTest, DebugPrintsTheSystemSummary) {
  const AppRun run = runApp(headlessIn("--debug"));
  EXPECT_EQ(run.status, 0);
  // The texts ending in a newline fix the whole rest of the line; the platform's name is left open
  // because it depends on the machine.
  for (const char* line :
       {"DEBUG: SYSTEM INFORMATION \n", "DEBUG:           Market: Google\n",
        "DEBUG:     platformName: ", "DEBUG:      content size: 480, _H = 320\n",
        "DEBUG:      kAppEdition: MorgletDazer\n", "DEBUG: system event: applicationStart\n"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  EXPECT_EQ(runApp(headlessIn()).output.find("DEBUG: "), std::string::npos);
}

TEST_F(AppBinaryTest, WithoutADisplayAWindowedRunSaysSoAndSuggestsHeadless) {
  // The variables are removed for the child alone, so the test also works on a desktop that has a
  // display.
  const AppRun run =
      runApp("--data-dir '" + data.path() + "' --run-for 100", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("cannot open a window"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
  EXPECT_FALSE(platform::files::exists(data.file("Documents/app_states.txt")));
}

TEST_F(AppBinaryTest, WindowedRunEndsAfterItsWallTimeWithScreenshots) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const std::string shots = data.file("shots");
  const AppRun run =
      runApp("--data-dir '" + data.path() + "' --run-for 1500 --window 480x320 --screenshots '" + shots + "'",
             // The window's GL and D-Bus libraries keep allocations to the end.
             "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(platform::files::exists(data.file("Documents/app_states.txt")));
  EXPECT_TRUE(platform::files::exists(shots + "/001-StorySelectorScene.png")) << run.output;
  EXPECT_TRUE(platform::files::exists(shots + "/002-end.png")) << run.output;
}

TEST_F(AppBinaryTest, HelpPrintsTheUsageAndBadArgumentsFail) {
  const AppRun help = runApp("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("usage: morglet-dazer"), std::string::npos);
  // In turn: an unknown option, an option without its value, and a value that is not a number.
  for (const char* bad : {"--frobnicate", "--run-for", "--seed banana"}) {
    const AppRun run = runApp(bad);
    EXPECT_NE(run.status, 0) << bad;
    EXPECT_NE(run.output.find("usage: morglet-dazer"), std::string::npos) << bad;
  }
}

}  // namespace
