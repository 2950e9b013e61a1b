#include <gtest/gtest.h>

#include "CMN/KPUtil/Localization.h"
#include "CMN/KPUtil/Rating.h"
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
  CMN::globals().kRatingURL = "https://example.com/rate";
  EXPECT_TRUE(KPUtil::canShowRatingPopUp());
}

TEST_F(MarketTest, AnEnglishRunShowsTheEnglishTextInTheDefaultFontWithItsPlaceholdersReplaced) {
  CMN::globals().kGameTextFont = "Chewy";
  const auto plain = KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2");
  EXPECT_EQ(plain.text, "Like Morglet Dazer?");
  EXPECT_EQ(plain.font, "Chewy");
  EXPECT_EQ(plain.fontScale, 1);
  const auto swipe = KPUtil::getLocalizedString(
      "swipe _dir_ then _dir_", "parentCheck_btnSwipeMsg",
      {.replacements = {{"_dir_", "up _dir_"}, {"", "x"}}, .defaultFont = "Nunito-Regular"});
  EXPECT_EQ(swipe.text, "swipe up _dir_ then up _dir_");
  EXPECT_EQ(swipe.font, "Nunito-Regular");
}

}  // namespace
