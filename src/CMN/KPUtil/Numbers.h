#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace CMN::KPUtil {

// The number formatted with `places` decimals (fixed-point, of the stored double) and read back, so
// an exact half goes to the even neighbour and 1.005 to two places gives 1.
double round(double number, int places = 0);
double boundNumber(double value, double minimum, double maximum);
// 1 for zero or more, -1 otherwise.
double signOf(double number);

// General notation, at most 14 significant digits, no trailing zeros: the text form of every number
// the kit writes or logs.
std::string numberText(double number);

// A decimal number, blanks around it allowed; none for anything else, including inf and nan.
std::optional<double> parseNumber(std::string_view text);

}  // namespace CMN::KPUtil
