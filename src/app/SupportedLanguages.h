#pragma once
#include <map>
#include <string>

#include "CMN/GlobalConfig.h"

namespace app {

// The languages the app has translations for, with their fonts and font scales. Languages whose
// letters the game fonts lack use the system font.
std::map<std::string, CMN::LanguageFonts> supportedLanguageCodes(const std::string& gameTextFont,
                                                                 const std::string& marketingTextFont);

}  // namespace app
