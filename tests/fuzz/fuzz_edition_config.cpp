// The edition configuration is a resource merged at start-up by system and market. The first byte
// picks the system and the market; the rest is the module. Whatever it holds, the merge is a record
// or nothing, and a member read as text is the text or the number it holds.
#include <cmath>
#include <nlohmann/json.hpp>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/EditionConfig.h"
#include "CMN/KPUtil/Numbers.h"
#include "FuzzRuntime.h"
#include "FuzzSupport.h"

namespace {

constexpr const char* kMarkets[] = {"Apple", "Google", "Amazon", "NOOK", "Samsung", "", "Elsewhere"};

void chooseDevice(std::uint8_t byte) {
  CMN::GlobalConfig& config = CMN::globals();
  config.kAppEdition = "Fuzz";
  config.kIsOniOS = (byte & 1) != 0;
  config.kIsOnAndroid = (byte & 2) != 0;
  const std::size_t market = (byte >> 2) % (std::size(kMarkets) + 1);
  config.kAppMarket =
      market < std::size(kMarkets) ? std::optional<std::string>(kMarkets[market]) : std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::quietLogs();
  chooseDevice(data[0]);
  const fuzz::InputRuntime input;
  const std::string_view text = fuzz::asText(data + 1, size - 1);
  input.writeResource("FuzzEditionConfig.json", text);
  const auto edition = CMN::KPUtil::getEditionConfig();
  if (platform::json::decode(text)) fuzz::check(edition.has_value(), "a module that reads is merged");
  if (!edition) return 0;
  fuzz::check(edition->is_object(), "the merge is a record");
  for (const auto& [key, value] : edition->items()) {
    const auto member = CMN::KPUtil::textMember(*edition, key);
    if (value.is_string()) fuzz::check(member == value.get<std::string>(), "a text member is itself");
    // Numbers past fourteen digits cannot be written back exactly and are refused.
    const bool writable = value.is_number() && std::abs(value.get<double>()) <= 99999999999999.0;
    if (writable)
      fuzz::check(member && CMN::KPUtil::parseNumber(*member), "a number member reads back as a number");
    if (value.is_number() && !writable) fuzz::check(!member, "a number past fourteen digits is refused");
    if (!value.is_string() && !value.is_number()) fuzz::check(!member, "only texts and numbers are text");
  }
  return 0;
}
