/*
 * Range-checks JSON numbers according to how they are stored, so that integers are compared as
 * integers and only floating values pass through double.
 */
#include "platform/json/JsonNumber.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform::json {

std::optional<double> checkedNumber(const nlohmann::json& value, double least, double most) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  if (!std::isfinite(number) || number < least || number > most) return std::nullopt;
  return number;
}

std::optional<std::int64_t> checkedWholeNumber(const nlohmann::json& value, std::int64_t least,
                                               std::int64_t most) {
  std::int64_t number = 0;
  // Asked first because is_number_integer is true for unsigned values as well, and one above the
  // int64 range would wrap to a negative number there.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    // A negative `most` would become huge when cast, so it is ruled out before the comparison.
    if (most < 0 || u > static_cast<std::uint64_t>(most)) return std::nullopt;
    number = static_cast<std::int64_t>(u);
  } else if (value.is_number_integer()) {
    number = value.get<std::int64_t>();
  } else {
    // Bounds beyond 2^53 do not compare exactly as doubles, so the cast is guarded on its own.
    constexpr double kInt64Limit = 0x1p63;
    const auto real = checkedNumber(value, static_cast<double>(least), static_cast<double>(most));
    // 3.0 passes and 3.5 does not. The upper test includes equality because 2^63 is one more than
    // int64 holds, while -2^63 still fits.
    if (!real || *real != std::floor(*real) || *real >= kInt64Limit || *real < -kInt64Limit)
      return std::nullopt;
    number = static_cast<std::int64_t>(*real);
  }
  // Settles what rounded bounds let through: a `least` of 2^53 + 1 becomes 2^53 as a double, so
  // 2^53 is refused only here.
  if (number < least || number > most) return std::nullopt;
  return number;
}

}  // namespace platform::json
