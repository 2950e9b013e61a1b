/*
 * Checks what depends on the store and the language: whether a rating page can be shown, which
 * store name is reported, and which text and font an English run gets. The tests steer the code
 * through CMN::globals() and change it step by step, so within a test later expectations build on
 * earlier assignments.
 */
#include <gtest/gtest.h>

#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Rating.h"
#include "CMN/ServerUtil.h"
#include "KitTest.h"

namespace {

namespace KPUtil = CMN::KPUtil;

class MarketTest : public cmn::testing::KitTest {};

TEST_F(MarketTest, TheRatingPageExistsForTheKnownStoresOrWithARatingAddress) {
  for (const char* market : {"Apple", "NOOK", "Google", "Amazon", "Samsung"}) {
    CMN::globals().kAppMarket = market;
    EXPECT_TRUE(KPUtil::canShowRatingPopUp()) << market;
  }
  CMN::globals().kAppMarket = "VizitMe";
  EXPECT_FALSE(KPUtil::canShowRatingPopUp());
  CMN::globals().kAppMarket.reset();
  EXPECT_FALSE(KPUtil::canShowRatingPopUp());
  // The market is still unset here, so the address alone is enough.
  CMN::globals().kRatingURL = "https://example.com/rate";
  EXPECT_TRUE(KPUtil::canShowRatingPopUp());
}

TEST_F(MarketTest, TheMarketIsTheGivenOneElseTheFirstFlagSetInTheServersOrderElseItsDefault) {
  auto& c = CMN::globals();
  EXPECT_EQ(CMN::ServerUtil::getStoreName(), "") << "no market and no flag";
  c.kIsAmazonMarket = true;
  c.kIsGoogleMarket = false;
  EXPECT_EQ(CMN::ServerUtil::getStoreName(), "Amazon") << "a flag that is false counts as not set";
  c.kIsGoogleMarket = true;
  EXPECT_EQ(CMN::ServerUtil::getStoreName(), "Google") << "the remote server checks Google before Amazon";
  // Both flags are true at this point, so only the order of the table decides: the same state gave
  // "Google" above and gives "Amazon" here.
  static constexpr CMN::MarketFlag kAmazonFirst[] = {{&CMN::GlobalConfig::kIsAmazonMarket, "Amazon"},
                                                     {&CMN::GlobalConfig::kIsGoogleMarket, "Google"}};
  EXPECT_EQ(CMN::marketName(kAmazonFirst, "Unknown"), "Amazon");
  c.kAppMarket = "Samsung";
  EXPECT_EQ(CMN::marketName(kAmazonFirst, "Unknown"), "Samsung");
  // Clears the given market and both flags together, which leaves only the default to return.
  c = {};
  EXPECT_EQ(CMN::marketName(kAmazonFirst, "Unknown"), "Unknown");
}

TEST_F(MarketTest, AnEnglishRunShowsTheEnglishTextInTheDefaultFontWithItsPlaceholdersReplaced) {
  CMN::globals().kGameTextFont = "Chewy";
  const auto plain = KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2");
  EXPECT_EQ(plain.text, "Like Morglet Dazer?");
  EXPECT_EQ(plain.font, "Chewy");
  EXPECT_EQ(plain.fontScale, 1);
  // Replaced text is not searched again: each "_dir_" becomes "up _dir_" once, or the replacement
  // would never end. The empty placeholder is ignored, and the given defaultFont wins over
  // kGameTextFont.
  const auto swipe = KPUtil::getLocalizedString(
      "swipe _dir_ then _dir_", "parentCheck_btnSwipeMsg",
      {.replacements = {{"_dir_", "up _dir_"}, {"", "x"}}, .defaultFont = "Nunito-Regular"});
  EXPECT_EQ(swipe.text, "swipe up _dir_ then up _dir_");
  EXPECT_EQ(swipe.font, "Nunito-Regular");
}

}  // namespace
