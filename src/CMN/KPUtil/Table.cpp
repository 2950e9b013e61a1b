/*
 * Reads typed values out of a record whose entries are text, number or flag; an absent key or an
 * unsuitable type gives none.
 */
#include "CMN/KPUtil/Table.h"

#include "CMN/KPUtil/Numbers.h"

namespace CMN::KPUtil {

std::string valueText(const TableValue& value) {
  if (const auto* number = std::get_if<double>(&value)) return numberText(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return std::get<std::string>(value);
}

std::optional<double> tableNumber(const Table& table, const std::string& key) {
  const auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  if (const auto* number = std::get_if<double>(&it->second)) return *number;
  // Numbers come back from a table file as text, so this branch serves loaded tables.
  if (const auto* text = std::get_if<std::string>(&it->second)) return parseNumber(*text);
  return std::nullopt;
}

std::optional<bool> tableFlag(const Table& table, const std::string& key) {
  const auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  // Text is not converted: a string "true" put in by hand gives none.
  if (const auto* flag = std::get_if<bool>(&it->second)) return *flag;
  return std::nullopt;
}

}  // namespace CMN::KPUtil
