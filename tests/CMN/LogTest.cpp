/*
 * Checks which lines the logging functions write, in what order, and when an event reaches the
 * analytics client. Each test sets switches in CMN::globals(), calls KPUtil and compares the
 * fixture's collected log with the exact list expected, so a surplus line fails as surely as a
 * missing one. The first test logs before it touches a switch, so it needs debug and error logging
 * to be on from the start.
 */
#include "CMN/KPUtil/Log.h"

#include <gtest/gtest.h>

#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using ::testing::ElementsAre;

class LogTest : public cmn::testing::KitTest {};

TEST_F(LogTest, DebugAndErrorLinesFollowTheirSwitchesOnEveryCall) {
  KPUtil::logDebug("one");
  KPUtil::logError("two");
  CMN::globals().kIsLoggingDebug = false;
  // An emptied switch counts as off, just as false does, so "four" is not written.
  CMN::globals().kIsLoggingError.reset();
  KPUtil::logDebug("three");
  KPUtil::logError("four");
  EXPECT_THAT(log.lines(), ElementsAre("DEBUG: one", "ERROR: two"));
}

TEST_F(LogTest, LogTableWritesEveryEntryNumberedThenTheCount) {
  KPUtil::logTable(KPUtil::Table{{"a", 1.0}, {"b", true}}, "states");
  KPUtil::logTable(KPUtil::Table{}, "none");
  // Entries are numbered from 1, 1.0 is written as 1, and an empty table still gets its count
  // line.
  EXPECT_THAT(log.lines(),
              ElementsAre("DEBUG: states 1: (a, 1) ", "DEBUG: states 2: (b, true) ",
                          "DEBUG: states has total 2 entries", "DEBUG: none has total 0 entries"));
}

TEST_F(LogTest, EventsGoToFlurryOnlyWhileItIsOn) {
  std::vector<std::string> sent;
  CMN::globals().Analytics =
      CMN::AnalyticsClient{.logEvent = [&](const std::string& name) { sent.push_back(name); }};
  KPUtil::logEvent("Off");
  CMN::globals().kLogFlurry = true;
  KPUtil::logEvent("Show FeedbackMenu");
  // Turning debug off silences the FLURRY line but not the sending, so "Quiet" is in sent and not
  // in the log.
  CMN::globals().kIsLoggingDebug = false;
  KPUtil::logEvent("Quiet");
  EXPECT_THAT(sent, ElementsAre("Show FeedbackMenu", "Quiet"));
  EXPECT_THAT(log.lines(), ElementsAre("FLURRY: Show FeedbackMenu"));
}

TEST_F(LogTest, AnEventWithoutAnAnalyticsClientIsAnError) {
  CMN::globals().kLogFlurry = true;
  KPUtil::logEvent("First Use");
  EXPECT_THAT(log.lines(),
              ElementsAre("FLURRY: First Use",
                          "ERROR: -- kpUtil.logEvent can't log to FLURRY since _Analytics isn't defined"));
}

TEST_F(LogTest, LogDirectoryTypeNamesTheFolder) {
  KPUtil::logDirectoryType(platform::Directory::documents);
  KPUtil::logDirectoryType(platform::Directory::resource);
  // A plain path is logged as ExternalFilesDirectory; the path itself is not written.
  KPUtil::logDirectoryType(std::string("/sdcard/Android/data/app/files"));
  EXPECT_THAT(log.lines(),
              ElementsAre("DEBUG: Directory: DocumentsDirectory", "DEBUG: Directory: ResourceDirectory",
                          "DEBUG: Directory: ExternalFilesDirectory"));
}

}  // namespace
