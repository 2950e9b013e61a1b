/*
 * These tests drive the rating question and the store popups through CMN::promote and KPUtil, and
 * read the outcome from the headless native and system backends, which record alerts, store popups
 * and opened web addresses. The fixture starts as an Android app in the Google market. Tests then
 * change the CMN globals that choose the store. An answer that must outlast the question is
 * checked both through wontRateApp() and in the text of RatingPromoStates.txt.
 */
#include <gtest/gtest.h>

#include "CMN/KPUtil/Rating.h"
#include "CMN/KPUtil/TableFile.h"
#include "CMN/promote.h"
#include "KitTest.h"
#include "platform/native/HeadlessNativeBackend.h"
#include "platform/native/Native.h"
#include "platform/services/HeadlessSystemBackend.h"
#include "platform/services/SystemServices.h"

namespace {

namespace KPUtil = CMN::KPUtil;
namespace promote = CMN::promote;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RatingTest : public cmn::testing::KitTest {
 protected:
  RatingTest() {
    CMN::globals().kAppMarket = "Google";
    CMN::globals().kIsOnAndroid = true;
    CMN::globals().kAppID = std::string("org.example.app");
    platform::services();
  }
  platform::HeadlessNativeBackend& device() { return *platform::headlessNative(); }
  // Offers the question and presses the button, from 1; false when no question came.
  bool offerAndPress(int button) {
    // offerRating gives no result to test here, so a question is recognised by the count of alerts
    // having grown.
    const auto before = device().alerts().size();
    promote::offerRating("Like it?", "Please rate.");
    if (device().alerts().size() == before) return false;
    // Buttons count from 1 in the order they are listed: here 1 is Rate, 2 is Not Now and 3 is
    // Don't Ask Again.
    device().clickAlert(device().openAlert()->handle, button);
    return true;
  }
};

TEST_F(RatingTest, TheQuestionHasThreeButtonsAndOnlyDontAskAgainIsRemembered) {
  promote::offerRating(std::nullopt, std::nullopt);
  const auto alert = device().openAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "");
  EXPECT_THAT(alert->buttons, ElementsAre("Rate", "Not Now", "Don't Ask Again"));
  // Dismissing, then Not Now, then Rate: after each of these the next offer must still bring a
  // question, and no state file may appear.
  device().dismissAlert(alert->handle);
  EXPECT_TRUE(offerAndPress(2));
  EXPECT_TRUE(offerAndPress(1));
  EXPECT_FALSE(promote::wontRateApp());
  EXPECT_EQ(documentsText("RatingPromoStates.txt"), "<no file>");

  // The file gets a foreign key first, so the save that follows has to merge its flag into the
  // stored table. A save that wrote only its own key would lose "other".
  KPUtil::saveTableIntoFile(KPUtil::Table{{"other", std::string("kept")}}, "RatingPromoStates.txt");
  EXPECT_TRUE(offerAndPress(3));
  EXPECT_TRUE(promote::wontRateApp());
  // Each entry is written as key=value and closed with a comma, the last one included.
  EXPECT_EQ(documentsText("RatingPromoStates.txt"), "WontRateApp=true,other=kept,");
  EXPECT_FALSE(offerAndPress(1)) << "never asked again";
}

TEST_F(RatingTest, TheQuestionWithoutAStoreHasOKAndDontAskAgain) {
  promote::offerRatingNoStore("Like it?", "Tell your friends.");
  auto alert = device().openAlert();
  ASSERT_TRUE(alert);
  EXPECT_THAT(alert->buttons, ElementsAre("OK", "Don't Ask Again"));
  // With two buttons, Don't Ask Again is number 2, not 3 as in the question with a store.
  device().clickAlert(alert->handle, 1);
  EXPECT_FALSE(promote::wontRateApp());
  promote::offerRatingNoStore("Like it?", "Tell your friends.");
  // The second offer raises a new alert, so its handle is fetched again instead of reusing the one
  // clicked before.
  device().clickAlert(device().openAlert()->handle, 2);
  EXPECT_TRUE(promote::wontRateApp());
}

// One row of the market table: the globals to set and what must follow. A row with `opened`
// expects a web address and no popup. A row with neither `opened` nor `canShow` expects nothing at
// all.
struct MarketCase {
  const char* name;
  // Sets both platform flags, as the Android flag is its opposite.
  bool iOS;
  std::string market;
  std::optional<std::string> ratingURL;
  bool canShow;
  std::vector<std::string> stores;  // of the store popup; none when a web address opens instead
  std::optional<std::string> opened;
};

TEST_F(RatingTest, RateOpensEachMarketsStorePopupOrItsRatingAddress) {
  const std::vector<MarketCase> cases = {
      {"Google", false, "Google", {}, true, {"google"}, {}},
      {"NOOK", false, "NOOK", {}, true, {"nook"}, {}},
      {"Amazon", false, "Amazon", {}, true, {"amazon"}, {}},
      {"Samsung", false, "Samsung", {}, true, {"samsung"}, {}},
      {"iOS", true, "Apple", {}, true, {}, {}},
      {"iOS with an address",
       true,
       "Apple",
       "https://example.org/rate",
       true,
       {},
       "https://example.org/rate"},
      {"other market with an address",
       false,
       "Elsewhere",
       "https://example.org/rate",
       true,
       {},
       "https://example.org/rate"},
      {"other market", false, "Elsewhere", {}, false, {}, {}},
  };
  for (const MarketCase& c : cases) {
    // The platform flags, market, address and EAN are set anew for each row, so nothing carries
    // over from the row before.
    CMN::globals().kIsOniOS = c.iOS;
    CMN::globals().kIsOnAndroid = !c.iOS;
    CMN::globals().kAppMarket = c.market;
    CMN::globals().kRatingURL = c.ratingURL;
    CMN::globals().kNOOKAppEAN =
        c.market == "NOOK" ? std::optional<std::string>("9781234567890") : std::nullopt;
    EXPECT_EQ(KPUtil::canShowRatingPopUp(), c.canShow) << c.name;
    // Popups and addresses pile up over the rows because the device is shared, so each row
    // compares with the counts taken just before its call.
    const auto popupsBefore = device().storePopups().size();
    const auto urlsBefore = platform::headlessSystem()->openedURLs().size();
    KPUtil::showRatingPopUp();
    const auto& popups = device().storePopups();
    const auto& urls = platform::headlessSystem()->openedURLs();
    // For "iOS with an address" `opened` is set, so no popup and one more address is expected. For
    // "other market" `canShow` is false, so both counts stay as they were.
    const bool popup = !c.opened && c.canShow;
    ASSERT_EQ(popups.size(), popupsBefore + (popup ? 1 : 0)) << c.name;
    EXPECT_EQ(urls.size(), urlsBefore + (c.opened ? 1 : 0)) << c.name;
    if (c.opened) {
      EXPECT_EQ(urls.back(), *c.opened) << c.name;
    }
    if (!popup) continue;
    EXPECT_EQ(popups.back().kind, platform::StorePopup::rateApp) << c.name;
    EXPECT_EQ(popups.back().options.appId, "org.example.app") << c.name;
    EXPECT_EQ(popups.back().options.supportedAndroidStores, c.stores) << c.name;
    // The EAN goes along for NOOK alone, and the other stores get an empty string.
    EXPECT_EQ(popups.back().options.nookAppEAN, c.market == "NOOK" ? "9781234567890" : "") << c.name;
  }
}

TEST_F(RatingTest, AnotherAppsPageOpensOnTheStoreOfTheMarketOnly) {
  // The market is still Google from the fixture, hence the single store "google".
  KPUtil::showAppStorePopUp("org.example.other");
  ASSERT_EQ(device().storePopups().size(), 1u);
  EXPECT_EQ(device().storePopups().back().kind, platform::StorePopup::appStore);
  EXPECT_EQ(device().storePopups().back().options.appId, "org.example.other");
  EXPECT_THAT(device().storePopups().back().options.supportedAndroidStores, ElementsAre("google"));
  CMN::globals().kIsOniOS = true;
  CMN::globals().kIsOnAndroid = false;
  CMN::globals().kAppMarket = "Apple";
  KPUtil::showAppStorePopUp("123");
  EXPECT_THAT(device().storePopups().back().options.supportedAndroidStores, IsEmpty());
  CMN::globals().kIsOniOS = false;
  CMN::globals().kIsOnAndroid = true;
  CMN::globals().kAppMarket = "Elsewhere";
  KPUtil::showAppStorePopUp("org.example.other");
  // The count stays at 2, one popup from the Google call and one from the Apple call: an unknown
  // market opens nothing.
  EXPECT_EQ(device().storePopups().size(), 2u);
}

}  // namespace
