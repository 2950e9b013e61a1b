// String tables are resources, one a language. Whatever a table holds, a lookup gives the table's
// text for its key or English text, or else the English text itself, and no placeholder survives in a
// text from a table that loads.
#include <nlohmann/json.hpp>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "FuzzRuntime.h"
#include "FuzzSupport.h"
#include "platform/json/Json.h"

namespace {

using CMN::KPUtil::getLocalizedString;

std::optional<std::string> textAt(const platform::json::Value& table, const std::string& key) {
  if (!table.is_object()) return std::nullopt;
  const auto it = table.find(key);
  if (it == table.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void speakFrench() {
  CMN::GlobalConfig& config = CMN::globals();
  config.kDebugLocale = "fr_FR";
  config.kGameTextFont = "Game";
  config.kSupportedLanguageCodes =
      std::map<std::string, CMN::LanguageFonts>{{"fr", {.gameTextFont = "GameFr", .gameTextFontScale = 0.9}}};
}

void lookUp(const platform::json::Value& table, const std::string& english, const std::string& key) {
  const auto wanted = textAt(table, key);
  const auto result = getLocalizedString(english, key);
  fuzz::check(result.text == wanted.value_or(textAt(table, english).value_or(english)),
              "the key's text, else the English text's, else the English text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  speakFrench();
  const fuzz::InputRuntime input;
  const std::string_view text = fuzz::asText(data, size);
  input.writeResource("lang_fr.json", text);
  const auto table = platform::json::decode(text).value_or(platform::json::Value());
  lookUp(table, "Hello", "no such key");
  if (!table.is_object()) return 0;  // a table that fails gives the English text at once, as it stands
  for (const auto& [key, value] : table.items()) lookUp(table, "Hello", key);
  const auto replaced = getLocalizedString("{name} {name}", "OK", {.replacements = {{"{name}", "Mo"}}});
  fuzz::check(replaced.text.find("{name}") == std::string::npos, "every placeholder is replaced");
  return 0;
}
