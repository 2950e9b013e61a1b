#include "CMN/KPUtil/Localization.h"

#include "CMN/GlobalConfig.h"
#include "platform/display/Fonts.h"

namespace CMN::KPUtil {
namespace {

void replaceAll(std::string& text, const std::string& placeholder, const std::string& replacement) {
  if (placeholder.empty()) return;
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + replacement.size())) {
    text.replace(at, placeholder.size(), replacement);
  }
}

}  // namespace

// The device's language is not read yet, so every run is an English run: the English wording in the
// default font at scale 1, without reading any string file.
LocalizedString getLocalizedString(const std::string& englishText, const std::optional<std::string>&,
                                   const LocalizedStringOptions& options) {
  LocalizedString result{
      englishText, options.defaultFont.value_or(globals().kGameTextFont.value_or(platform::kSystemFont)), 1};
  for (const auto& [placeholder, replacement] : options.replacements)
    replaceAll(result.text, placeholder, replacement);
  return result;
}

}  // namespace CMN::KPUtil
