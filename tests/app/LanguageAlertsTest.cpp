/*
 * Shows the kid lock's exit question once per supported locale and checks how the native alert
 * lays it out. The fixture sets the kit's fonts and language list, points the runtime at the real
 * resources, gives the device the locale under test and installs the native backend that draws
 * alerts in the window. The test then finds the message among the displayed texts and examines its
 * rows.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Localization.h"
#include "app/SupportedLanguages.h"
#include "platform/display/Text.h"
#include "platform/display/Unicode.h"
#include "platform/native/Native.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowNativeBackend.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

namespace {

namespace KPUtil = CMN::KPUtil;

// One parameter of the suite: the device's language and country, and the code the app is expected
// to choose for them, such as zh-Hant for zh and TW.
struct Locale {
  const char* code;  // as the app names the language
  const char* language;
  const char* country;
};
// GoogleTest finds this overload by argument lookup and shows the code in its messages instead of
// the struct's raw bytes.
void PrintTo(const Locale& locale, std::ostream* out) {
  *out << locale.code;
}
constexpr Locale kLocales[] = {
    {"en", "en", "US"}, {"en-GB", "en", "GB"}, {"de", "de", "DE"},      {"es", "es", "ES"},
    {"fr", "fr", "FR"}, {"it", "it", "IT"},    {"nl", "nl", "NL"},      {"pt", "pt", "BR"},
    {"ru", "ru", "RU"}, {"ms", "ms", "MY"},    {"hi", "hi", "IN"},      {"th", "th", "TH"},
    {"ja", "ja", "JP"}, {"ko", "ko", "KR"},    {"zh-Hans", "zh", "CN"}, {"zh-Hant", "zh", "TW"},
};

// Closing punctuation of Chinese and Japanese, which a row never begins with.
bool beginsWithClosingMark(const std::string& row) {
  // Decoding is needed because these marks take several bytes in UTF-8; comparing single bytes
  // would not recognise them. An empty row begins with no mark.
  const auto cps = platform::unicode::decode(row);
  return !cps.empty() &&
         std::u32string_view(U"、。，．！？）」』”").find(cps.front().value) != std::u32string_view::npos;
}

class LanguageAlerts : public ::testing::TestWithParam<Locale> {
 protected:
  LanguageAlerts() {
    // Starts from default globals, so nothing set by an earlier test reaches this one.
    CMN::globals() = {};
    CMN::globals().kGameTextFont = "Chewy";
    CMN::globals().kMarketingTextFont = "Nunito-Regular";
    CMN::globals().kSupportedLanguageCodes = app::supportedLanguageCodes("Chewy", "Nunito-Regular");
    rt.files().setRoot(platform::Directory::resource, MORGLET_RESOURCES_DIR);
    rt.device().localeLanguage = GetParam().language;
    rt.device().localeCountry = GetParam().country;
    platform::installNativeBackend(std::make_unique<platform::sdl::WindowNativeBackend>(rt));
  }
  ~LanguageAlerts() override { CMN::globals() = {}; }

  std::string localized(const std::string& english, const std::string& key) {
    return KPUtil::getLocalizedString(english, key).text;
  }

  support::TestRuntime rt;
};

// The exit question of the kid lock, in the native alert the window draws: its message wraps inside
// the panel in every language, also where words are not spaced, and no row of Chinese or Japanese
// begins with closing punctuation. With MORGLET_LANGUAGE_SHOTS set, each alert is kept as a picture.
TEST_P(LanguageAlerts, KidLockQuestionWrapsInsideTheAlert) {
  // Confirms the locale was resolved as expected first; otherwise the rest would examine the wrong
  // language's text.
  EXPECT_EQ(KPUtil::getCurrentLanguageCode().code, GetParam().code);
  const std::string message =
      localized("Are you sure you want to exit the app? (You can change Kid Lock in Options)",
                "kidLock_exitAppConfirmation");
  platform::native().showAlert(localized("Kid Lock", "kidLock_title"), message,
                               {localized("OK", "OK"), localized("Cancel", "Cancel")}, nullptr);
  const auto found = rt.findByText(message);
  ASSERT_EQ(found.size(), 1u);
  const auto& text = dynamic_cast<const platform::Text&>(*found[0]);
  // A message that fits on one row would leave the wrapping untested.
  ASSERT_GE(text.lines().size(), 2u) << message;
  std::string joined;
  for (const auto& row : text.lines()) {
    EXPECT_LE(row.width, text.boxWidth()) << row.text;
    EXPECT_FALSE(beginsWithClosingMark(row.text)) << row.text;
    joined += row.text;
  }
  // A line break may swallow the space it falls on, so spaces are removed from both sides before
  // comparing. What remains must match exactly, which shows that wrapping lost, repeated or
  // reordered nothing else.
  std::string unspaced = message;
  std::erase(unspaced, ' ');
  std::erase(joined, ' ');
  EXPECT_EQ(joined, unspaced);
  if (const char* folder = std::getenv("MORGLET_LANGUAGE_SHOTS")) {
    platform::sdl::OffscreenCanvas canvas(rt.display());
    ASSERT_TRUE(canvas.ok());
    canvas.renderer().draw(rt.stage());
    EXPECT_TRUE(canvas.renderer().saveScreenshot(
        platform::files::join(folder, std::string(GetParam().language) + "_" + GetParam().country + ".png")));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageAlerts, ::testing::ValuesIn(kLocales), [](const auto& info) {
  // GoogleTest does not accept hyphens in parameter names, so zh-Hans becomes zhHans.
  std::string name = info.param.code;
  std::erase(name, '-');
  return name;
});

}  // namespace
