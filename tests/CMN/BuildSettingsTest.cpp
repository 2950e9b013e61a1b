/*
 * Checks how build settings are looked up in build_settings.json by JSON pointer, and how server
 * addresses can be replaced for a run. A lookup gives a non-empty text or nothing. Overrides lie
 * in front of the file's servers section, and a services file is checked in full before its
 * addresses are accepted.
 */
#include "CMN/BuildSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KitTest.h"

namespace {

class BuildSettingsTest : public cmn::testing::KitTest {};

TEST_F(BuildSettingsTest, SettingsAreReadByPointerAndOnlyNonEmptyTextsCount) {
  writeResource("build_settings.json",
                R"({"flurryDevelopmentKey": "TESTFLURRYDEVKEY0000", "servers": {"remote": "https://r.test"},
                    "empty": "", "number": 5})");
  EXPECT_EQ(CMN::buildSetting("/flurryDevelopmentKey"), "TESTFLURRYDEVKEY0000");
  EXPECT_EQ(CMN::buildSetting("/servers/remote"), "https://r.test");
  // Each path fails in its own way: empty text, a number, an object, no such key, the whole
  // document, a pointer without its leading slash, and a bad escape, as only ~0 and ~1 are valid
  // after a tilde. All end as nothing, not as an exception.
  for (const char* absent : {"/empty", "/number", "/servers", "/missing", "", "nopointer", "/a~9"}) {
    EXPECT_EQ(CMN::buildSetting(absent), std::nullopt) << absent;
  }
}

TEST_F(BuildSettingsTest, AnOverriddenServerReplacesTheBuildsWholeButNeverAKey) {
  writeResource("build_settings.json",
                R"({"kissMetricsKey": "00000000000000000000000000000000000e0001",
                    "servers": {"remote": "https://r.test", "content": ["https://c2.test", "https://c1.test", "https://c0.test"],
                                "postmark": "https://p.test"}})");
  CMN::overrideServerAddresses({{"remote", "http://127.0.0.1:1/remote"},
                                {"content", {"http://127.0.0.1:1/a", "http://127.0.0.1:1/b"}}});
  // Overrides replace one server name at a time: postmark, which isn't overridden, still comes
  // from the build.
  EXPECT_EQ(CMN::buildSetting("/servers/remote"), "http://127.0.0.1:1/remote");
  EXPECT_EQ(CMN::buildSetting("/servers/content/1"), "http://127.0.0.1:1/b");
  EXPECT_EQ(CMN::buildSetting("/servers/content/2"), std::nullopt) << "the build's list is replaced whole";
  EXPECT_EQ(CMN::buildSetting("/servers/postmark"), "https://p.test");
  EXPECT_EQ(CMN::buildSetting("/kissMetricsKey"), "00000000000000000000000000000000000e0001");
  // An empty object lifts the overrides, and the build's own addresses show again.
  CMN::overrideServerAddresses(nlohmann::json::object());
  EXPECT_EQ(CMN::buildSetting("/servers/remote"), "https://r.test");
}

TEST_F(BuildSettingsTest, AServicesFileHoldsOnlyKnownServersWithPlainAddresses) {
  const std::string path = documentsPath("services.json");
  struct Case {
    const char* text;
    bool usable;
  };
  // An empty object is usable because overriding nothing is allowed, but an empty list is not. A
  // trailing slash, a query or a space spoils an address, and one bad item spoils its whole list.
  for (
      const Case& c : {
          Case{
              R"({"remote": "http://127.0.0.1:8/remote", "content": ["https://a.test", "http://b.test:81/x"]})",
              true},
          Case{R"({})", true},
          Case{R"({"remote": "ftp://a.test"})", false},
          Case{R"({"remote": "http://a.test/"})", false},
          Case{R"({"remote": "http://a.test/?k=1"})", false},
          Case{R"({"remote": "http://a.test with a space"})", false},
          Case{R"({"content": []})", false},
          Case{R"({"content": ["http://a.test", 5]})", false},
          Case{R"({"kissMetricsKey": "http://a.test"})", false},
          Case{R"(["http://a.test"])", false},
          Case{"not json", false},
      }) {
    ASSERT_TRUE(platform::files::writeText(path, c.text));
    std::string problem;
    EXPECT_EQ(CMN::loadServerAddresses(path, problem).has_value(), c.usable) << c.text;
    // The problem text is filled exactly when loading fails, so callers can show it.
    EXPECT_EQ(problem.empty(), c.usable) << c.text;
  }
  std::string problem;
  EXPECT_FALSE(CMN::loadServerAddresses(documentsPath("none.json"), problem));
  EXPECT_NE(problem.find("cannot read"), std::string::npos);
}

TEST_F(BuildSettingsTest, WithoutASettingsFileNothingIsSet) {
  EXPECT_EQ(CMN::buildSetting("/flurryDevelopmentKey"), std::nullopt);
}

}  // namespace
