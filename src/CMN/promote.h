#pragma once
#include <optional>
#include <string>

// The question that asks the user to rate the app in the store.
namespace CMN::promote {

// Asks, unless the user has refused for good; an absent title or message counts as empty.
void offerRating(const std::optional<std::string>& title, const std::optional<std::string>& message);

}  // namespace CMN::promote
