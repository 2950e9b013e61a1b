/*
 * Checks how an edition's general settings, those of the operating system and those of the market
 * are merged into one flat record. The fixture writes a file for the edition "Test", and a test
 * chooses system and market in the global configuration before it asks. The last tests read single
 * members of a record as text or as a number.
 */
#include "CMN/KPUtil/EditionConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using platform::json::Value;

class EditionConfigTest : public cmn::testing::KitTest {
 protected:
  EditionConfigTest() {
    // The edition's name begins the file's name, so "Test" leads to TestEditionConfig.json.
    CMN::globals().kAppEdition = "Test";
    writeResource("TestEditionConfig.json", R"({"config": {
      "kAppName": "general", "kAppID": "general-id",
      "os_specific": {"iOS": {"kAppID": 42, "kOnlyIOS": true}, "Android": {"kAppID": "org.example.test"}},
      "market_specific": {"Google": {"kFlurryKey": "TESTFLURRYGOOGLE0001", "kAppName": "google"},
                          "Apple": {"kFlurryKey": "TESTFLURRYAPPLE00001"}}}})");
  }
  // Sets the two system flags together, so that exactly one of them is true.
  void on(bool iOS, const std::string& market) {
    CMN::globals().kIsOniOS = iOS;
    CMN::globals().kIsOnAndroid = !iOS;
    CMN::globals().kAppMarket = market;
  }
};

TEST_F(EditionConfigTest, GeneralKeysAreOverlaidByTheOperatingSystemThenByTheMarket) {
  on(false, "Google");
  // The name comes from the market and the ID from the system. The two sections themselves do not
  // appear in the result.
  EXPECT_EQ(KPUtil::getEditionConfig(), (Value{{"kAppName", "google"},
                                               {"kAppID", "org.example.test"},
                                               {"kFlurryKey", "TESTFLURRYGOOGLE0001"}}));
  // The second call has to reflect the new system and market. The ID also changes from text to the
  // number 42, since an overlay replaces the whole value.
  on(true, "Apple");
  EXPECT_EQ(KPUtil::getEditionConfig(), (Value{{"kAppName", "general"},
                                               {"kAppID", 42},
                                               {"kOnlyIOS", true},
                                               {"kFlurryKey", "TESTFLURRYAPPLE00001"}}));
}

TEST_F(EditionConfigTest, AMarketWithoutAnEntryGetsOnlyTheGeneralAndSystemKeys) {
  on(false, "NOOK");
  EXPECT_EQ(KPUtil::getEditionConfig(), (Value{{"kAppName", "general"}, {"kAppID", "org.example.test"}}));
}

TEST_F(EditionConfigTest, MissingSectionsCountAsEmpty) {
  // One section is absent and the other is a text where a record belongs; both add nothing and
  // neither makes the call fail.
  writeResource("BareEditionConfig.json", R"({"config": {"kAppID": 7, "market_specific": "not a record"}})");
  CMN::globals().kAppEdition = "Bare";
  on(true, "Google");
  EXPECT_EQ(KPUtil::getEditionConfig(), (Value{{"kAppID", 7}}));
}

TEST_F(EditionConfigTest, WithoutAnEditionOrItsModuleThereIsNothingAndAnError) {
  // No edition name and a name without a file both give nothing, but each has its own error line.
  CMN::globals().kAppEdition.reset();
  EXPECT_EQ(KPUtil::getEditionConfig(), std::nullopt);
  EXPECT_TRUE(log.contains("ERROR: kAppEdition is missing"));
  CMN::globals().kAppEdition = "Absent";
  EXPECT_EQ(KPUtil::getEditionConfig(), std::nullopt);
  EXPECT_TRUE(log.contains("ERROR: KPUtil.getEditionConfig() can't load AbsentEditionConfig"));
}

TEST_F(EditionConfigTest, TextMembersAreTextsOrNumbersInDecimalForm) {
  const Value record{{"text", "abc"}, {"number", 123456789}, {"flag", true}};
  EXPECT_EQ(KPUtil::textMember(record, "text"), "abc");
  EXPECT_EQ(KPUtil::textMember(record, "number"), "123456789");
  // A flag is not turned into "true", and a value that is no record, as in the last line, simply
  // has no members.
  EXPECT_EQ(KPUtil::textMember(record, "flag"), std::nullopt);
  EXPECT_EQ(KPUtil::textMember(record, "missing"), std::nullopt);
  EXPECT_EQ(KPUtil::textMember(Value::array(), "text"), std::nullopt);
}

TEST_F(EditionConfigTest, NumbersBeyondFourteenDigitsAreAnErrorAndNone) {
  // The limit lies between 99999999999999, with fourteen digits, and 1e14, with fifteen. The last
  // value is the largest unsigned 64-bit number, which would turn into -1 if it were read as a
  // signed one.
  const Value record{
      {"widest", -99999999999999}, {"huge", 1e308}, {"wide", 1e14}, {"wrapped", 18446744073709551615u}};
  EXPECT_EQ(KPUtil::numberMember(record, "widest"), -99999999999999.0);
  EXPECT_EQ(KPUtil::textMember(record, "widest"), "-99999999999999");
  for (const char* key : {"huge", "wide", "wrapped"}) {
    // Emptied for each key, so that the error found belongs to this key.
    log.clear();
    EXPECT_EQ(KPUtil::textMember(record, key), std::nullopt) << key;
    EXPECT_TRUE(log.contains(std::string("ERROR: KPUtil.getEditionConfig() ") + key + " is out of range"))
        << key;
  }
}

}  // namespace
