/*
 * Wraps nlohmann's parser and writer so that bad input gives an empty result or replacement
 * characters instead of an exception.
 */
#include "platform/json/Json.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace platform::json {

std::optional<Value> decode(std::string_view text) {
  bool tooDeep = false;
  auto keep = [&](int depth, Value::parse_event_t, Value&) {
    // Once one value lies too deep, everything after it is refused too, so no deep tree is built.
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  Value value = Value::parse(text.begin(), text.end(), keep, /*allow_exceptions=*/false);
  if (tooDeep || value.is_discarded()) return std::nullopt;
  return value;
}

std::string encode(const Value& value) {
  return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string numberToText(double number) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 14);
  // to_chars writes no terminating zero; result.ptr marks the end.
  return std::string(buffer, result.ptr);
}

}  // namespace platform::json
