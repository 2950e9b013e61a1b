/*
 * Holds the one shared configuration, created on the first call of globals(), and turns its values
 * into text.
 */
#include "CMN/GlobalConfig.h"

#include "platform/json/Json.h"

namespace CMN {

std::string toText(const NumberOrText& value) {
  if (const auto* number = std::get_if<double>(&value)) return platform::json::numberToText(*number);
  return std::get<std::string>(value);
}

GlobalConfig& globals() {
  static GlobalConfig config;
  return config;
}

std::string marketName(std::span<const MarketFlag> order, const char* none) {
  const GlobalConfig& c = globals();
  // A given market wins over every flag, even when its text is empty.
  if (c.kAppMarket) return *c.kAppMarket;
  for (const auto& [flag, name] : order) {
    if (isSet(c.*flag)) return name;
  }
  return none;
}

}  // namespace CMN
