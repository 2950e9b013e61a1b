/*
 * Rounds, bounds and signs numbers and turns them to and from text, without keeping any state.
 * Rounding itself goes through decimal text.
 */
#include "CMN/KPUtil/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/json/Json.h"

namespace CMN::KPUtil {

double round(double number, int places) {
  char buffer[400];  // the widest double in fixed-point with a sensible count of places
  // The clamp keeps the text inside the buffer: at most a sign, 309 digits, a point and 20
  // decimals, 331 characters. Negative places count as 0.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(places, 0, 20), number);
  return std::strtod(buffer, nullptr);
}

double boundNumber(double value, double minimum, double maximum) {
  // Should minimum exceed maximum, minimum wins, because it is applied last.
  return std::max(minimum, std::min(maximum, value));
}

double signOf(double number) {
  return number >= 0 ? 1 : -1;
}

std::string numberText(double number) {
  return platform::json::numberToText(number);
}

std::optional<double> parseNumber(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars accepts no leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing characters, as in "12px"; the finite test is needed because
  // from_chars also reads "inf" and "nan".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace CMN::KPUtil
