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

}  // namespace CMN
