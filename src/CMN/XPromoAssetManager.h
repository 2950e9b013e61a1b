#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/json/Json.h"

// The data of the more-apps screen: the cross-promotion file of the market and its images, fetched
// from the content servers and cached in the caches folder.
namespace CMN::XPromoAssetManager {

using XPromoCallback = std::function<void(std::optional<platform::json::Value>)>;

struct GetXPromoOptions {
  std::optional<std::string> jsonFilename;  // default: the market's file
};

// Hands the cached data to the callback at once when there is any, and fetches a newer version for
// the next call; without a cache the callback gets the downloaded data, or none.
void getXPromo(const XPromoCallback& callback, const GetXPromoOptions& options = {});
// For a caller that goes away before the answer.
void clearGetXPromoCallbackFxn();
bool isXPromoAvailableForMarket();
std::optional<std::string> getDefaultXPromoFilename();

}  // namespace CMN::XPromoAssetManager
