// Table files hold the app's stored state on the device; a damaged one must read as some table, and
// what it reads as must survive being saved and read again.
#include <string>

#include "CMN/KPUtil/TableFile.h"
#include "FuzzSupport.h"

namespace {

using CMN::KPUtil::Table;

// An empty key or value has no place in the one-line format; saving such an entry loses it.
Table savable(const Table& table) {
  Table out;
  for (const auto& [key, value] : table) {
    if (!key.empty() && !CMN::KPUtil::valueText(value).empty()) out[key] = value;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Table table = CMN::KPUtil::parseTableFileText(std::string(fuzz::asText(data, size)));
  for (const auto& [key, value] : table) {
    fuzz::check(!std::holds_alternative<double>(value), "a table read from text holds texts and flags only");
    const std::string text = key + CMN::KPUtil::valueText(value);
    fuzz::check(text.find_first_of(",=") == std::string::npos, "no key or value holds a separator");
  }
  const Table kept = savable(table);
  fuzz::check(CMN::KPUtil::parseTableFileText(CMN::KPUtil::tableFileText(kept)) == kept,
              "a table read from text is read back the same after saving");
  return 0;
}
