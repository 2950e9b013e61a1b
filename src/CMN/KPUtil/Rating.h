#pragma once
#include <string>
#include <vector>

namespace CMN::KPUtil {

// Whether the build's market has a store rating page, or a rating web address is set.
bool canShowRatingPopUp();
// The stores the platform's popup is to offer for the build's market: none on iOS, where the Apple
// app number names the app, and none for a market without a store popup.
std::vector<std::string> supportedAndroidStores();
// Opens the build's rating page: kRatingURL where it replaces the store (on iOS, and for markets
// without a store popup), otherwise the store's rating popup for kAppID.
void showRatingPopUp();
// Opens another app's store page: its Apple app number on iOS, its package name on Android.
void showAppStorePopUp(const std::string& appId);

}  // namespace CMN::KPUtil
