#include "CMN/BuildSettings.h"

#include <gtest/gtest.h>

#include "KitTest.h"

namespace {

class BuildSettingsTest : public cmn::testing::KitTest {};

TEST_F(BuildSettingsTest, SettingsAreReadByPointerAndOnlyNonEmptyTextsCount) {
  writeResource("build_settings.json",
                R"({"flurryDevelopmentKey": "TESTFLURRYDEVKEY0000", "servers": {"remote": "https://r.test"},
                    "empty": "", "number": 5})");
  EXPECT_EQ(CMN::buildSetting("/flurryDevelopmentKey"), "TESTFLURRYDEVKEY0000");
  EXPECT_EQ(CMN::buildSetting("/servers/remote"), "https://r.test");
  for (const char* absent : {"/empty", "/number", "/servers", "/missing", "", "nopointer", "/a~9"}) {
    EXPECT_EQ(CMN::buildSetting(absent), std::nullopt) << absent;
  }
}

TEST_F(BuildSettingsTest, WithoutASettingsFileNothingIsSet) {
  EXPECT_EQ(CMN::buildSetting("/flurryDevelopmentKey"), std::nullopt);
}

}  // namespace
