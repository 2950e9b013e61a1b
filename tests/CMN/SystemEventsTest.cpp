/*
 * Sends simulated application events through the runtime and checks which session metrics and
 * resume functions they set off. Each test registers resume functions, switches the handling on or
 * off through enable(), then fires events and compares the two recorded lists. The metric callback
 * captures the fixture, which therefore has to outlive the events.
 */
#include "CMN/KPUtil/SystemEvents.h"

#include <gtest/gtest.h>

#include "CMN/KPUtil/Resume.h"
#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SystemEventsTest : public cmn::testing::KitTest {
 protected:
  void enable(bool on) {
    KPUtil::enableSystemEventHandling(
        on, {.logMetricEvent = [this](const std::string& e) { metrics.push_back(e); }});
  }
  std::vector<std::string> metrics;
  std::vector<std::string> resumed;
  // Only the addresses are used, as distinct keys for the resume functions.
  int a = 0, b = 0;
};

TEST_F(SystemEventsTest, EachEventIsReportedAsASessionAndResumeRunsTheResumeListOnceInOrder) {
  KPUtil::addResumeFxn(&a, [this] { resumed.push_back("A"); }, {.name = "A"});
  KPUtil::addResumeFxn(&b, [this] { resumed.push_back("B"); }, {.name = "B"});
  enable(true);
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.enableSystemEventHandling true"));
  for (const char* type : {"applicationStart", "applicationSuspend", "applicationResume", "applicationExit"})
    rt.systemEvent(type);
  // Four events give three metrics: applicationExit adds no second "End Session".
  EXPECT_THAT(metrics, ElementsAre("New Session", "End Session", "New Session"));
  EXPECT_THAT(resumed, ElementsAre("A", "B"));
  for (const char* type : {"applicationStart", "applicationSuspend", "applicationResume", "applicationExit"})
    EXPECT_TRUE(log.contains(std::string("DEBUG: system event: ") + type)) << type;
}

TEST_F(SystemEventsTest, SwitchedOffOrNeverOnNothingIsReportedAndTheListIsKept) {
  KPUtil::addResumeFxn(&a, [this] { resumed.push_back("A"); });
  rt.systemEvent("applicationSuspend");
  rt.systemEvent("applicationResume");
  // Switched on twice and off once: a single off has to be enough, however often it was switched
  // on.
  enable(true);
  enable(true);
  enable(false);
  EXPECT_TRUE(log.contains("DEBUG: kpUtil.enableSystemEventHandling false"));
  rt.systemEvent("applicationSuspend");
  rt.systemEvent("applicationResume");
  EXPECT_THAT(metrics, IsEmpty());
  EXPECT_THAT(resumed, IsEmpty());
  // Running the list directly shows that "A" stayed registered through all the switching.
  KPUtil::runResumeFxns();
  EXPECT_THAT(resumed, ElementsAre("A"));
}

}  // namespace
