#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Text.h"

namespace CMN::KPUtil {

// The language of this run, chosen from the device settings on the first call and kept.
struct LanguageCode {
  std::string code;        // "fr", "de" ... or "en-GB", "zh-Hans", "zh-Hant"
  bool supported = false;  // a key of kSupportedLanguageCodes
  std::string country;     // two upper-case letters
};
LanguageCode getCurrentLanguageCode();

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
// English runs read no file.
LocalizedString getLocalizedString(const std::string& englishText, const std::optional<std::string>& key = {},
                                   const LocalizedStringOptions& options = {});

struct LocalizedFont {
  std::string font;
  double fontScale = 1;
};

struct LocalizedFontOptions {
  std::optional<std::string> languageCode;  // default: the current language
  std::optional<std::string> defaultFont;   // default: kGameTextFont
};
LocalizedFont getLocalizedFont(const LocalizedFontOptions& options = {});

struct LocalizedFilePathOptions {
  int fileExtensionLen = 3;  // without the dot
};

// "images/Btn.png" becomes "images/Btn_fr.png" in a supported language when that resource exists;
// otherwise the path as given, with an error line when the variant is missing.
std::string getLocalizedFilePath(const std::string& path, const LocalizedFilePathOptions& options = {});

struct CurrencySymbolOptions {
  std::optional<std::string> defaultSymbol;
};
// The symbol of the run's country; the default, else the empty text, for a country not listed.
std::string getCurrencySymbol(const CurrencySymbolOptions& options = {});

// Red, green and blue from 0 to 255.
struct Rgb255 {
  double r = 255, g = 255, b = 255;
};

struct AutoWrappedTextOptions {
  std::string text;
  std::string font = platform::kSystemFont;
  double size = 12;
  Rgb255 color;
  std::optional<double> width;  // default: the full stage width
  bool embossed = false;
};

// One text row per wrapped row, left-aligned, rows size x 1.1 apart; the group's position is the
// centre of the whole block. Null for an empty text.
std::shared_ptr<platform::Group> autoWrappedText(const AutoWrappedTextOptions& options);

// A text made at twice its size and shown at half scale, so that it stays sharp on dense screens.
// It keeps its home position and alignment for updateText.
class RetinaText : public platform::Text {
 public:
  RetinaText(const platform::TextOptions& options, double homeX, double homeY);
  // Default: the current text.
  void updateText(const std::optional<std::string>& text = std::nullopt);

 private:
  void placeHome();
  double homeX_, homeY_;
};

struct RetinaTextOptions {
  std::string text = "Text";
  std::optional<double> x, y;  // default: the centre of the content area
  std::string font = "Helvetica";
  std::optional<double> size;  // shown size; default 20
  Rgb255 color;
  std::string align = "center";  // "left", "center" or "right" of x; y is the centre
  std::shared_ptr<platform::Group> parent;
};
std::shared_ptr<RetinaText> newRetinaText(const RetinaTextOptions& options = {});

}  // namespace CMN::KPUtil
