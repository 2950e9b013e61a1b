// Every JSON text the app reads: downloaded lists, stored state, modules. What decodes must encode to
// a text that decodes to the same value again.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace json = platform::json;
  const auto value = json::decode(fuzz::asText(data, size));
  if (!value) return 0;
  const auto again = json::decode(json::encode(*value));
  fuzz::check(again.has_value(), "the encoded text of a decoded value decodes");
  fuzz::check(*again == *value, "a decoded value survives encoding and decoding");
  return 0;
}
