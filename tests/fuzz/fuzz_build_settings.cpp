// Build settings are read from a resource by JSON pointer. The input's first line is the pointer,
// the rest the settings file. Whatever either holds, a setting is a non-empty text or nothing, and
// no setting ever reaches the log.
#include <nlohmann/json.hpp>

#include "CMN/BuildSettings.h"
#include "FuzzRuntime.h"
#include "FuzzSupport.h"
#include "platform/json/Json.h"

namespace {

void lookUp(const std::string& pointer, const platform::LogCapture& log) {
  const auto setting = CMN::buildSetting(pointer);
  if (!setting) return;
  fuzz::check(!setting->empty(), "a setting is never empty");
  // Short texts turn up in any log line by chance.
  if (setting->size() >= 8) fuzz::check(log.count(*setting) == 0, "no setting is logged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::LogCapture log;
  const std::string_view text = fuzz::asText(data, size);
  const auto lineEnd = std::min(text.find('\n'), text.size());
  const std::string pointer(text.substr(0, lineEnd));
  const std::string_view settings = text.substr(std::min(lineEnd + 1, text.size()));
  const fuzz::InputRuntime input;
  input.writeResource("build_settings.json", settings);
  lookUp(pointer, log);
  const auto decoded = platform::json::decode(settings);
  if (decoded && decoded->is_object()) {
    for (const auto& [key, value] : decoded->items()) lookUp("/" + key, log);
  }
  return 0;
}
