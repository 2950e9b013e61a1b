#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace CMN::KPUtil {

// One flat record of a table file: text, number or flag under text keys. Read back from a file,
// every value is text except the flags "true" and "false".
using TableValue = std::variant<std::string, double, bool>;
using Table = std::map<std::string, TableValue>;

std::string valueText(const TableValue& value);
// The value as a number, also when it is stored as text; none when absent or not a number.
std::optional<double> tableNumber(const Table& table, const std::string& key);
// The value when it is a flag; none otherwise.
std::optional<bool> tableFlag(const Table& table, const std::string& key);

}  // namespace CMN::KPUtil
