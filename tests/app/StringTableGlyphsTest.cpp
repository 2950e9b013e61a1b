#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/SupportedLanguages.h"
#include "platform/core/DeviceRuntime.h"
#include "platform/display/Typeface.h"
#include "platform/display/Unicode.h"

namespace {

using platform::unicode::Script;

constexpr const char* kGameFont = "Chewy";
constexpr const char* kMarketingFont = "Nunito-Regular";

nlohmann::json tableOf(const std::string& code) {
  std::ifstream in(std::string(MORGLET_RESOURCES_DIR) + "/lang_" + code + ".json");
  return nlohmann::json::parse(in, nullptr, false);
}

// Where a language has a face of its own script, the letters of that script must come from it:
// drawn by a fallback they would be in a face chosen for no language.
std::string familyOf(TTF_Font* font) {
  const char* family = font ? TTF_FontFaceFamilyName(font) : nullptr;
  return family ? family : "";
}

struct OwnScript {
  const char* code;
  Script script;
  const char* family;
};
constexpr OwnScript kOwnScripts[] = {
    {"ja", Script::han, "Noto Sans CJK JP"},
    {"ko", Script::hangul, "Noto Sans CJK KR"},
    {"zh-Hans", Script::han, "Noto Sans CJK SC"},
    {"zh-Hant", Script::han, "Noto Sans CJK TC"},
    {"hi", Script::devanagari, "Noto Sans Devanagari"},
    {"th", Script::thai, "Noto Sans Thai"},
};

const OwnScript* ownScriptOf(const std::string& code) {
  for (const auto& s : kOwnScripts) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

// Every character of every string, in each font its language draws texts in, lands in a face that
// has a glyph for it (FreeType's glyph index 0 is the empty box).
TEST(StringTables, EveryLanguageDrawsEveryCharacterOfItsTable) {
  platform::DeviceRuntime rt;
  for (const auto& [code, fonts] : app::supportedLanguageCodes(kGameFont, kMarketingFont)) {
    const nlohmann::json table = tableOf(code);
    ASSERT_TRUE(table.is_object() && !table.empty()) << "lang_" << code << ".json";
    const OwnScript* own = ownScriptOf(code);
    for (const std::string& font : {*fonts.gameTextFont, *fonts.marketingTextFont}) {
      const platform::Typeface face(font, 24, code);
      for (const auto& [key, value] : table.items()) {
        const std::string text = value.get<std::string>();
        for (const platform::TextRun& run : face.runs(text)) {
          ASSERT_NE(run.font, nullptr) << code << " " << key;
          for (const auto& cp : platform::unicode::decode(run.text)) {
            if (platform::unicode::isDefaultIgnorable(cp.value)) continue;
            EXPECT_NE(TTF_GlyphIsProvided32(run.font, cp.value), 0)
                << code << " " << key << ": U+" << std::hex << static_cast<unsigned>(cp.value) << " in "
                << familyOf(run.font);
            if (own && platform::unicode::scriptOf(cp.value) == own->script) {
              EXPECT_EQ(familyOf(run.font), own->family) << code << " " << key;
            }
          }
        }
      }
    }
  }
}

}  // namespace
