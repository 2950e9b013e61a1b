#include "app/AppStateUtil.h"

#include <gtest/gtest.h>

#include "CMN/KPUtil/TableFile.h"
#include "CMN/KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;

class AppStateUtilTest : public cmn::testing::KitTest {};

TEST_F(AppStateUtilTest, WithoutAFileThereAreNoStatesAndNoUses) {
  EXPECT_EQ(AppStateUtil::getAppStates(), KPUtil::Table{});
  EXPECT_EQ(AppStateUtil::getAppUseCount(), 0);
}

TEST_F(AppStateUtilTest, CountsUsesAndRemembersTheFirstOne) {
  AppStateUtil::incrementAppUseCount();
  rt.advance(5000);
  AppStateUtil::incrementAppUseCount();
  EXPECT_EQ(AppStateUtil::getAppUseCount(), 2);
  EXPECT_EQ(AppStateUtil::getAppStates(), (KPUtil::Table{{"AppUseCount", std::string("2")},
                                                         {"AppFirstUseTime", std::string("1767225600")}}));
  EXPECT_EQ(AppStateUtil::timeSinceFirstAppUse(), 5);
  EXPECT_TRUE(log.contains("DEBUG: Current App Use Count: 2"));
}

TEST_F(AppStateUtilTest, WithoutAFirstUseTimeThereIsNoTimeSinceIt) {
  KPUtil::saveTableIntoFile(KPUtil::Table{{"AppUseCount", 3.0}}, "app_states.txt");
  EXPECT_EQ(AppStateUtil::timeSinceFirstAppUse(), -1);
  EXPECT_TRUE(
      log.contains("ERROR: appStateUtil.timeSinceFirstAppUse() - there is no recorded time for first use. "
                   "Need to make sure .incrementAppUseCount() is called from main"));
}

}  // namespace
