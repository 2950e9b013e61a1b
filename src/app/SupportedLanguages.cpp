/*
 * Builds the table that gives each language code a font and a scale for the game text and another
 * pair for the marketing text.
 */
#include "app/SupportedLanguages.h"

#include "platform/display/Fonts.h"

namespace app {

std::map<std::string, CMN::LanguageFonts> supportedLanguageCodes(const std::string& gameTextFont,
                                                                 const std::string& marketingTextFont) {
  // The names are captured by reference, which holds because the lambda runs only inside this
  // call. "de" gets gameTextFont at 0.8 and marketingTextFont at 0.9; only "en-GB" has both at 1.
  const auto ownFonts = [&](double gameScale, double marketingScale) {
    return CMN::LanguageFonts{gameTextFont, gameScale, marketingTextFont, marketingScale};
  };
  const auto systemFonts = [](double gameScale, double marketingScale) {
    return CMN::LanguageFonts{platform::kSystemFont, gameScale, platform::kSystemFont, marketingScale};
  };
  return {
      {"es", ownFonts(0.8, 0.9)},     {"de", ownFonts(0.8, 0.9)},         {"nl", ownFonts(0.8, 0.9)},
      {"fr", ownFonts(0.8, 0.9)},     {"ja", systemFonts(0.7, 0.8)},      {"pt", ownFonts(0.8, 0.9)},
      {"ru", systemFonts(0.55, 0.7)}, {"ko", systemFonts(0.9, 0.9)},      {"hi", systemFonts(0.8, 0.9)},
      {"it", systemFonts(0.7, 0.7)},  {"ms", systemFonts(0.7, 0.8)},      {"th", systemFonts(0.8, 0.8)},
      {"en-GB", ownFonts(1, 1)},      {"zh-Hans", systemFonts(0.9, 0.9)}, {"zh-Hant", systemFonts(0.9, 0.9)},
  };
}

}  // namespace app
