#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace platform::json {

// A number of outside data, checked before anything is made from it: none for a value that is not a
// number, is not finite or lies outside [least, most].
std::optional<double> checkedNumber(const nlohmann::json& value, double least, double most);

// The same for a whole number, which also refuses a fraction and never converts a value that its
// type cannot hold.
std::optional<std::int64_t> checkedWholeNumber(const nlohmann::json& value, std::int64_t least,
                                               std::int64_t most);

}  // namespace platform::json
