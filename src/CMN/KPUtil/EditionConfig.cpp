/*
 * Merges the layers of an edition's configuration module into one flat record and reads typed
 * members out of such records. Layers are applied from general to specific, so the market's entry
 * wins over the operating system's, and that over the general keys. The two readers don't depend
 * on the merge and answer none for a record that is no object.
 */
#include "CMN/KPUtil/EditionConfig.h"

#include <nlohmann/json.hpp>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/json/JsonNumber.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN::KPUtil {
namespace {

using platform::json::Value;

// Fourteen digits: as many as numberText writes back exactly.
constexpr double kMostMember = 99999999999999;

// The record under `key`; a missing section, or one that is no record, counts as empty.
const Value& section(const Value& record, const std::string& key) {
  // Static because the function returns a reference. A section that is found is referred to inside
  // `record`, which therefore has to outlive the result.
  static const Value empty = Value::object();
  if (!record.is_object()) return empty;
  const auto it = record.find(key);
  return it != record.end() && it->is_object() ? *it : empty;
}

// Replaces whole values and doesn't merge nested records: {"a": {"x": 1, "y": 2}} overlaid with
// {"a": {"x": 3}} leaves "a" without "y".
void overlay(Value& result, const Value& entries) {
  for (const auto& [key, value] : entries.items()) result[key] = value;
}

}  // namespace

std::optional<Value> getEditionConfig() {
  const GlobalConfig& config = globals();
  if (!config.kAppEdition) {
    logError("kAppEdition is missing");
    return std::nullopt;
  }
  const std::string moduleName = *config.kAppEdition + "EditionConfig";
  const auto module = platform::Runtime::current().modules().require(moduleName);
  if (!module) {
    logError("KPUtil.getEditionConfig() can't load " + moduleName);
    return std::nullopt;
  }
  // A module without a "config" record gives an empty result, not none.
  const Value& edition = section(*module, "config");
  Value result = Value::object();
  for (const auto& [key, value] : edition.items()) {
    // These two hold the layers themselves; they are applied below and kept out of the result.
    if (key != "os_specific" && key != "market_specific") result[key] = value;
  }
  const Value& osSpecific = section(edition, "os_specific");
  if (isSet(config.kIsOniOS)) overlay(result, section(osSpecific, "iOS"));
  if (isSet(config.kIsOnAndroid)) overlay(result, section(osSpecific, "Android"));
  // The inner lookup falls back to an empty record, so a market without an entry changes nothing.
  if (config.kAppMarket) overlay(result, section(section(edition, "market_specific"), *config.kAppMarket));
  return result;
}

std::optional<double> numberMember(const Value& record, const std::string& key) {
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find(key);
  // A text made of digits, such as "12", is no number here and gives none without an error line.
  if (it == record.end() || !it->is_number()) return std::nullopt;
  const auto number = platform::json::checkedNumber(*it, -kMostMember, kMostMember);
  if (!number) logError("KPUtil.getEditionConfig() " + key + " is out of range: " + it->dump());
  return number;
}

std::optional<std::string> textMember(const Value& record, const std::string& key) {
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find(key);
  if (it == record.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  // A number 42 comes back as "42". Booleans, nulls, arrays and records fall through to none, and
  // a number out of range is logged by numberMember() first.
  if (const auto number = numberMember(record, key)) return numberText(*number);
  return std::nullopt;
}

}  // namespace CMN::KPUtil
