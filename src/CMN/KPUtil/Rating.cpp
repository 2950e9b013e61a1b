/*
 * Chooses between the native store popup and a web address for rating this app, and opens the
 * store pages of other apps. The choice rests on the platform, the build's market and the rating
 * address in the global configuration. Both popups get their options from popupFor.
 */
#include "CMN/KPUtil/Rating.h"

#include <map>

#include "CMN/GlobalConfig.h"
#include "platform/native/Native.h"
#include "platform/services/SystemServices.h"

namespace CMN::KPUtil {
namespace {

// The Android markets with a store popup, and the store each offers.
const std::map<std::string, std::string>& androidStores() {
  static const std::map<std::string, std::string> stores = {
      {"Google", "google"}, {"NOOK", "nook"}, {"Amazon", "amazon"}, {"Samsung", "samsung"}};
  return stores;
}

bool hasAndroidStore() {
  const auto& market = globals().kAppMarket;
  return market && androidStores().count(*market) > 0;
}

platform::StorePopupOptions popupFor(const std::string& appId) {
  const GlobalConfig& config = globals();
  return {.appId = appId,
          .nookAppEAN = config.kNOOKAppEAN.value_or(""),
          .supportedAndroidStores = supportedAndroidStores()};
}

}  // namespace

bool canShowRatingPopUp() {
  const GlobalConfig& config = globals();
  const auto& market = config.kAppMarket;
  return market == "Apple" || hasAndroidStore() || config.kRatingURL.has_value();
}

std::vector<std::string> supportedAndroidStores() {
  // This test also guards the next line, where the market must be set and listed, or at would
  // throw.
  if (isSet(globals().kIsOniOS) || !hasAndroidStore()) return {};
  return {androidStores().at(*globals().kAppMarket)};
}

void showRatingPopUp() {
  const GlobalConfig& config = globals();
  // A rating address replaces the popup on iOS only. Elsewhere a listed market wins, so "Google"
  // with an address set still shows the popup.
  const bool storePopup = isSet(config.kIsOniOS) ? !config.kRatingURL : hasAndroidStore();
  if (!storePopup) {
    if (config.kRatingURL) platform::services().openURL(*config.kRatingURL);
    return;
  }
  platform::native().showRateAppPopup(popupFor(config.kAppID ? toText(*config.kAppID) : ""));
}

void showAppStorePopUp(const std::string& appId) {
  if (!isSet(globals().kIsOniOS) && !hasAndroidStore()) return;
  platform::StorePopupOptions options = popupFor(appId);
  // popupFor fills in this build's own EAN, which is kept only for the NOOK market; an unset
  // market compares unequal and clears it too.
  if (globals().kAppMarket != "NOOK") options.nookAppEAN.clear();
  platform::native().showAppStorePopup(options);
}

}  // namespace CMN::KPUtil
