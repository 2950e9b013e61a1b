#pragma once
#include <optional>
#include <string>

// The question that asks the user to rate the app in the store. A refusal is kept for good in
// "RatingPromoStates.txt".
namespace CMN::promote {

// Asks with "Rate", "Not Now" and "Don't Ask Again", unless the user has refused for good; an
// absent title or message counts as empty. "Rate" opens the store's rating page.
void offerRating(const std::optional<std::string>& title, const std::optional<std::string>& message);
// The same question for builds without a store: "OK" and "Don't Ask Again".
void offerRatingNoStore(const std::optional<std::string>& title, const std::optional<std::string>& message);
// Whether the user chose never to be asked again.
bool wontRateApp();
void logWontRateApp();

}  // namespace CMN::promote
