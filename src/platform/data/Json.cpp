/*
 * Writes JSON values and single numbers as compact text.
 */
#include "platform/data/Json.h"

#include <charconv>

namespace platform::json {

// Invalid UTF-8 becomes the replacement character instead of throwing.
std::string encode(const Value& value) {
  return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

// Fourteen significant digits drop binary rounding noise: 0.1 + 0.2 gives 0.3.
std::string numberToText(double number) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 14);
  return std::string(buffer, result.ptr);
}

}  // namespace platform::json
