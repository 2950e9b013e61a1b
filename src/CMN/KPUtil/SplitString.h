#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace CMN::KPUtil {

// Every separator ends a piece, empty pieces included, except an empty piece before a separator at
// the very start; the rest after the last separator is a piece when it is not empty.
// "a,b," gives a, b; ",a" gives a; "a,,b" gives a, "", b; ",,a" gives "", a; "" gives nothing.
std::vector<std::string> splitString(std::string_view text, std::string_view separator);

}  // namespace CMN::KPUtil
