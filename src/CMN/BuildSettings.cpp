#include "CMN/BuildSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/system/ModuleRegistry.h"

namespace CMN {

std::optional<std::string> buildSetting(const std::string& pointer) {
  const auto settings = platform::Runtime::current().modules().require("build_settings");
  if (!settings) return std::nullopt;
  try {
    const nlohmann::json::json_pointer at(pointer);
    if (!settings->contains(at)) return std::nullopt;
    const auto& value = settings->at(at);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
    return value.get<std::string>();
  } catch (const nlohmann::json::exception&) {  // a malformed pointer names no setting
    return std::nullopt;
  }
}

}  // namespace CMN
