#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

using Value = nlohmann::json;

// Deeper than any data of ours: code that walks decoded data recursively (copies, dumps, readers)
// stays far from the end of its stack.
inline constexpr int kMaxDepth = 256;

// None for anything that is not one whole JSON text, or that nests deeper than kMaxDepth; never an
// exception. Numbers and texts stay apart: 1 and "1" are different values.
std::optional<Value> decode(std::string_view text);

// Compact JSON text. Text that is not valid UTF-8 is written with replacement characters.
std::string encode(const Value& value);

// General notation with at most 14 significant digits and no trailing zeros: 5 gives "5",
// 1.02 gives "1.02", 0.1 + 0.2 gives "0.3".
std::string numberToText(double number);

}  // namespace platform::json
