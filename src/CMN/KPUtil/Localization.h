#pragma once
#include <map>
#include <optional>
#include <string>

namespace CMN::KPUtil {

struct LocalizedString {
  std::string text;
  std::string font;
  double fontScale = 1;  // a factor for the caller's font size
};

struct LocalizedStringOptions {
  std::map<std::string, std::string> replacements;  // placeholder to its replacement
  std::optional<std::string> defaultFont;           // default: kGameTextFont
};

// The text to show for an English text and its string key, with the font and font scale to use.
LocalizedString getLocalizedString(const std::string& englishText, const std::optional<std::string>& key = {},
                                   const LocalizedStringOptions& options = {});

}  // namespace CMN::KPUtil
