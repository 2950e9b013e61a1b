/*
 * Covers the choice of a device's language, translated texts with their fonts and scales,
 * localized file paths, currency symbols, and text set in rows. The chosen language is kept for
 * the run, so a test sets the locale before its first lookup, and tables of devices open a new
 * runtime for each row. String files are written into the resource folder under names such as
 * lang_it.json. The fixture for wrapped text measures words while the test runs, so the expected
 * breaks do not depend on fixed font widths.
 */
#include "CMN/KPUtil/Localization.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "KitTest.h"
#include "platform/display/Fonts.h"

namespace {

namespace KPUtil = CMN::KPUtil;
using ::testing::ElementsAre;

// The number under "broken" is there for the case of a translation that is no text, and
// _swipeDirection_ is a placeholder that the caller fills in.
constexpr const char* kItalianStrings = R"({"rating_title2": "Ti piace Morglet Dazer?", "Cancel": "Annulla",
  "parentCheck_btnSwipeMsg": "scorri verso _swipeDirection_ sul pulsante", "broken": 7})";

// The languages of the app's table that these tests need, with its fonts and scales.
std::map<std::string, CMN::LanguageFonts> someLanguages() {
  // An entry holds the font and scale used in place of the game font, then those used in place of
  // the marketing font.
  const CMN::LanguageFonts own{"Chewy", 0.8, "Nunito-Regular", 0.9};
  const CMN::LanguageFonts system{platform::kSystemFont, 0.7, platform::kSystemFont, 0.7};
  // Plain "en", plain "zh" and "ja" are left out on purpose of the tests, which expect them to be
  // unsupported.
  return {{"de", own},    {"fr", own},         {"en-GB", {"Chewy", 1, "Nunito-Regular", 1}},
          {"it", system}, {"zh-Hans", system}, {"zh-Hant", system}};
}

class LocalizationTest : public cmn::testing::KitTest {
 protected:
  // These two names are what a requested default font is compared with, so they have to be set
  // before a lookup.
  LocalizationTest() {
    CMN::globals().kGameTextFont = "Chewy";
    CMN::globals().kMarketingTextFont = "Nunito-Regular";
    CMN::globals().kSupportedLanguageCodes = someLanguages();
  }
  // An Android device with this locale.
  void setLocale(const std::string& language, const std::string& country) {
    rt.device().localeLanguage = language;
    rt.device().localeCountry = country;
  }
};

// One row of the table: the device and the debug locale first, then the code, support and country
// expected from them.
struct LanguageCase {
  const char* platformName;
  const char* uiLanguage;
  const char* localeLanguage;
  const char* localeCountry;
  const char* debugLocale;  // empty: none
  const char* code;
  bool supported;
  const char* country;
};

TEST_F(LocalizationTest, TheLanguageFollowsTheRulesOfEachPlatformAndTheDebugLocale) {
  // On Android the Chinese script follows the country: TW and HK give zh-Hant, MO and SG zh-Hans.
  // On iOS it follows the interface language, so "zh-HK" ends as plain "zh", which is unsupported.
  // Letter case is evened out, as "sg" becomes "SG" and "zh_tw" becomes zh-Hant with TW. A debug
  // locale overrides both the language and the country of the device.
  const LanguageCase cases[] = {
      {"Android", "zh", "zh", "TW", "", "zh-Hant", true, "TW"},
      {"Android", "zh", "zh", "HK", "", "zh-Hant", true, "HK"},
      {"Android", "zh", "zh", "MO", "", "zh-Hans", true, "MO"},
      {"Android", "zh", "zh", "sg", "", "zh-Hans", true, "SG"},
      {"Android", "en", "en", "GB", "", "en-GB", true, "GB"},
      {"Android", "en", "en", "US", "", "en", false, "US"},
      {"Android", "it", "IT", "IT", "", "it", true, "IT"},
      {"iPhone OS", "en-GB", "en", "GB", "", "en-GB", true, "GB"},
      {"iPhone OS", "en", "en", "GB", "", "en", false, "GB"},
      {"iPhone OS", "zh-Hant", "zh", "TW", "", "zh-Hant", true, "TW"},
      {"iPhone OS", "zh-HK", "zh", "HK", "", "zh", false, "HK"},
      {"iPhone OS", "fr-CA", "fr", "CA", "", "fr", true, "CA"},
      {"iPhone OS", "en", "en", "US", "zh_tw", "zh-Hant", true, "TW"},
      {"Android", "en", "en", "US", "de_AT", "de", true, "AT"},
  };
  for (const LanguageCase& c : cases) {
    platform::DeviceRuntime run;  // the language is chosen once per run
    run.device().platformName = c.platformName;
    run.device().uiLanguage = c.uiLanguage;
    run.device().localeLanguage = c.localeLanguage;
    run.device().localeCountry = c.localeCountry;
    // The global configuration outlives the row's runtime, so a row without a debug locale has to
    // clear the one left by the row before.
    CMN::globals().kDebugLocale = *c.debugLocale ? std::optional<std::string>(c.debugLocale) : std::nullopt;
    const KPUtil::LanguageCode language = KPUtil::getCurrentLanguageCode();
    EXPECT_EQ(language.code, c.code) << c.platformName << " " << c.uiLanguage << " " << c.localeCountry;
    EXPECT_EQ(language.supported, c.supported) << c.code;
    EXPECT_EQ(language.country, c.country) << c.code;
  }
}

TEST_F(LocalizationTest, TheLanguageIsChosenOnceAndLogged) {
  setLocale("fr", "FR");
  EXPECT_EQ(KPUtil::getCurrentLanguageCode().code, "fr");
  setLocale("de", "DE");
  // The device has changed to German, but the run keeps French. The single log line below shows
  // that the choice was not made a second time.
  EXPECT_EQ(KPUtil::getCurrentLanguageCode().code, "fr");
  EXPECT_EQ(log.count("DEBUG: kpUtil.getCurrentLanguageCode(): fr FR"), 1);
}

TEST_F(LocalizationTest, AnItalianDeviceGetsItsTextsInTheSystemFontAtItsScales) {
  setLocale("it", "IT");
  writeResource("lang_it.json", kItalianStrings);
  const auto title = KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2");
  EXPECT_EQ(title.text, "Ti piace Morglet Dazer?");
  // No default font was named, so the entry for the game font applies, which for Italian is the
  // system font at 0.7.
  EXPECT_EQ(title.font, platform::kSystemFont);
  EXPECT_EQ(title.fontScale, 0.7);
  // Without its key, the English text is looked up as a key.
  const auto cancel = KPUtil::getLocalizedString("Cancel", "noSuchKey", {.defaultFont = "Nunito-Regular"});
  EXPECT_EQ(cancel.text, "Annulla");
  EXPECT_EQ(cancel.font, platform::kSystemFont);
  const auto swipe = KPUtil::getLocalizedString("swipe up on button", "parentCheck_btnSwipeMsg",
                                                {.replacements = {{"_swipeDirection_", "l'alto"}}});
  // The replacement is made in the translated text, after the lookup.
  EXPECT_EQ(swipe.text, "scorri verso l'alto sul pulsante");
  // A text without a translation, or with one that is no text, keeps the default font at 1.
  for (const char* key : {"notTranslated", "broken"}) {
    const auto plain = KPUtil::getLocalizedString("Untranslated", key, {.defaultFont = "Nunito-Regular"});
    EXPECT_EQ(plain.text, "Untranslated");
    // An English text must not be given the font and scale meant for Italian ones.
    EXPECT_EQ(plain.font, "Nunito-Regular");
    EXPECT_EQ(plain.fontScale, 1);
  }
}

TEST_F(LocalizationTest, FontsFollowTheDefaultFontAsked) {
  setLocale("de", "DE");
  struct Case {
    KPUtil::LocalizedFontOptions options;
    std::string font;
    double scale;
  };
  // A default font that is neither the game nor the marketing font passes through at scale 1. A
  // language code in the options goes before that of the device, and one that is not in the table,
  // such as "ja", gives the game font at 1.
  const Case cases[] = {
      {{}, "Chewy", 0.8},
      {{.defaultFont = "Nunito-Regular"}, "Nunito-Regular", 0.9},
      {{.defaultFont = "Other"}, "Other", 1},
      {{.languageCode = "it"}, platform::kSystemFont, 0.7},
      {{.languageCode = "ja"}, "Chewy", 1},
  };
  for (const Case& c : cases) {
    const auto font = KPUtil::getLocalizedFont(c.options);
    EXPECT_EQ(font.font, c.font) << c.options.defaultFont.value_or("") << c.options.languageCode.value_or("");
    EXPECT_EQ(font.fontScale, c.scale) << c.font;
  }
}

TEST_F(LocalizationTest, AnEnglishRunReadsNoStringFile) {
  // The file holds a different text, so reading it by mistake would show in the title.
  writeResource("lang_en.json", R"({"rating_title2": "from a file"})");
  const auto title = KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2");
  EXPECT_EQ(title.text, "Like Morglet Dazer?");
  EXPECT_EQ(title.font, "Chewy");
  EXPECT_EQ(title.fontScale, 1);
  EXPECT_FALSE(KPUtil::getCurrentLanguageCode().supported);
  EXPECT_FALSE(log.contains("lang_"));
  // No suffix is added to the path either.
  EXPECT_EQ(KPUtil::getLocalizedFilePath("images/Btn.png"), "images/Btn.png");
}

TEST_F(LocalizationTest, AStringFileThatFailsGivesEnglishAndIsTriedAgainNextTime) {
  setLocale("fr", "FR");
  // This is valid JSON, but a list, and only an object can hold texts by key.
  writeResource("lang_fr.json", R"(["not", "an", "object"])");
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto title =
        KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2", {.replacements = {{"Like", "x"}}});
    // The replacement of "Like" is not made in the English text that is used instead.
    EXPECT_EQ(title.text, "Like Morglet Dazer?");
    EXPECT_EQ(title.font, "Chewy");
    EXPECT_EQ(title.fontScale, 1);
  }
  EXPECT_EQ(log.count("DEBUG: KPUtil.getLocalizedString() failed to load json file: lang_fr.json"), 2);
  // The new text has another length than the failed one, which is enough for the file to be read
  // again without touching its time.
  writeResource("lang_fr.json", R"({"rating_title2": "Vous aimez Morglet Dazer ?"})");
  EXPECT_EQ(KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2").text,
            "Vous aimez Morglet Dazer ?");
}

// The texts tell whether the file was read again: a good file that keeps the failed file's size and
// time is not read, so its texts do not show until it changes.
TEST_F(LocalizationTest, AFailedStringFileIsReadAgainOnlyOnceItHasChanged) {
  namespace fs = std::filesystem;
  setLocale("fr", "FR");
  const std::string good = R"({"rating_title2": "Vous aimez Morglet Dazer ?"})";
  // Changing the first brace to a bracket breaks the JSON but keeps its length, so the size cannot
  // tell the bad file from the good one.
  const std::string bad = "[" + good.substr(1);
  const std::string path = platform::files::join(resources, "lang_fr.json");
  writeResource("lang_fr.json", bad);
  const auto failedAt = fs::last_write_time(path);
  const auto title = [] { return KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2").text; };
  EXPECT_EQ(title(), "Like Morglet Dazer?");
  writeResource("lang_fr.json", good);
  // Puts back the time of the failed file. Size and time now both match, and the good content must
  // go unnoticed.
  fs::last_write_time(path, failedAt);
  for (int lookup = 0; lookup < 3; ++lookup) EXPECT_EQ(title(), "Like Morglet Dazer?") << lookup;
  // One lookup before the good file was written and three in the loop make four.
  EXPECT_EQ(log.count("DEBUG: KPUtil.getLocalizedString() failed to load json file: lang_fr.json"), 4)
      << "every failed lookup still says so";
  // The content stays the same; a new time alone must lead to a fresh read.
  fs::last_write_time(path, failedAt + std::chrono::seconds(1));
  EXPECT_EQ(title(), "Vous aimez Morglet Dazer ?");
}

TEST_F(LocalizationTest, AFailedStringFileOfAnotherSizeIsReadAgain) {
  namespace fs = std::filesystem;
  setLocale("fr", "FR");
  const std::string path = platform::files::join(resources, "lang_fr.json");
  writeResource("lang_fr.json", "[");
  const auto failedAt = fs::last_write_time(path);
  EXPECT_EQ(KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2").text, "Like Morglet Dazer?");
  writeResource("lang_fr.json", R"({"rating_title2": "Vous aimez Morglet Dazer ?"})");
  // With the time put back, only the size differs: one byte before, a whole record now.
  fs::last_write_time(path, failedAt);
  EXPECT_EQ(KPUtil::getLocalizedString("Like Morglet Dazer?", "rating_title2").text,
            "Vous aimez Morglet Dazer ?");
}

TEST_F(LocalizationTest, ALocalizedFileIsUsedWhenItExistsElseThePlainPathWithAnError) {
  setLocale("de", "DE");
  platform::files::makeFolders(platform::files::join(resources, "zadozudavu/images"));
  writeResource("zadozudavu/images/Btn_Yellow_de.png", "png");
  // The language goes between the name and the extension.
  EXPECT_EQ(KPUtil::getLocalizedFilePath("zadozudavu/images/Btn_Yellow.png"),
            "zadozudavu/images/Btn_Yellow_de.png");
  // The length counts the letters after the dot: with 4, photo.jpeg is looked for as
  // photo_de.jpeg. As that file is absent, the plain path comes back.
  EXPECT_EQ(KPUtil::getLocalizedFilePath("images/photo.jpeg", {.fileExtensionLen = 4}), "images/photo.jpeg");
  EXPECT_TRUE(
      log.contains("ERROR: kpUtil.getLocalizedFilePath() file dosen't exists, will cause crash on "
                   "Android: (images/photo_de.jpeg)"));
  // The path is shorter than the extension it should end in, so there is no place for a suffix and
  // it comes back unchanged.
  EXPECT_EQ(KPUtil::getLocalizedFilePath("a", {.fileExtensionLen = 3}), "a");
}

TEST_F(LocalizationTest, TheCurrencySymbolFollowsTheCountry) {
  struct Case {
    const char* country;
    std::optional<std::string> defaultSymbol;
    const char* symbol;
  };
  // The country is matched without regard to case, as "it" shows. A known country's symbol goes
  // before the caller's default, which is why TW ignores "x". BR has no symbol of its own here and
  // takes the default, or an empty text without one.
  const Case cases[] = {{"GB", std::nullopt, "£"},
                        {"it", std::nullopt, "€"},
                        {"TW", "x", "NT$"},
                        {"BR", "R$", "R$"},
                        {"BR", std::nullopt, ""}};
  for (const Case& c : cases) {
    // A runtime for each row keeps an earlier row's country from answering for this one.
    platform::DeviceRuntime run;
    run.device().localeCountry = c.country;
    EXPECT_EQ(KPUtil::getCurrencySymbol({.defaultSymbol = c.defaultSymbol}), c.symbol) << c.country;
  }
}

class WrappedTextTest : public cmn::testing::KitTest {
 protected:
  // Reads the rows in child order, from the top down. The cast is to a reference, so a child that
  // is no text throws and fails the test; embossed rows pass as texts too.
  static std::vector<std::string> rows(const platform::Group& block) {
    std::vector<std::string> out;
    for (const auto& child : block.children())
      out.push_back(dynamic_cast<const platform::Text&>(*child).text());
    return out;
  }
  // The default size of 12 has to agree with the size that autoWrappedText uses when none is
  // given, since most tests below leave it out.
  static double widthOf(const std::string& text, double size = 12) {
    return platform::newText({.text = text, .fontSize = size})->width();
  }
};

TEST_F(WrappedTextTest, BlankLinesGiveNoRowAndRowsStackFromTheTopAroundTheBlocksCentre) {
  const auto block = KPUtil::autoWrappedText(
      {.text = "One two\n\n  three\r\n", .size = 20, .color = {255, 0, 51}, .width = 400});
  ASSERT_TRUE(block);
  // The empty line gives no row, and the spaces before "three" and the line ending after it are
  // gone.
  EXPECT_THAT(rows(*block), ElementsAre("One two", "three"));
  const auto& first = *block->child(0);
  const auto& second = *block->child(1);
  // Rows stand 1.1 times the text size apart: 20 * 1.1 = 22.
  EXPECT_DOUBLE_EQ(second.y - first.y, 22);
  EXPECT_DOUBLE_EQ(first.x, second.x);
  const platform::Bounds box = block->localBounds();
  // Opposite edges that add up to 0 mean that the box is centred on the block's own origin.
  EXPECT_NEAR(box.xMin + box.xMax, 0, 1e-9);
  EXPECT_NEAR(box.yMin + box.yMax, 0, 1e-9);
  EXPECT_EQ(dynamic_cast<const platform::Text&>(first).fill, (platform::Color{1, 0, 0.2, 1}));
  EXPECT_EQ(first.typeName(), "Text");
}

TEST_F(WrappedTextTest, RowsBreakBetweenWordsAndAfterHyphensAndAnOverWideFirstWordStandsAlone) {
  // Measured with the space at the end, because the row keeps it.
  const double width = widthOf("well-known ");
  EXPECT_THAT(rows(*KPUtil::autoWrappedText({.text = "well-known to me", .width = width})),
              ElementsAre("well-known ", "to me"));
  // One unit more than "well-" leaves room for the part up to the hyphen but not for the whole
  // word.
  EXPECT_THAT(rows(*KPUtil::autoWrappedText({.text = "well-known", .width = widthOf("well-") + 1})),
              ElementsAre("well-", "known"));
  // The word is wider than the row, so the row before it is closed while still empty. That empty
  // row stays in the block and comes first.
  EXPECT_THAT(rows(*KPUtil::autoWrappedText({.text = "enormous a", .width = widthOf("enorm")})),
              ElementsAre("", "enormous ", "a"));
  const auto embossed = KPUtil::autoWrappedText({.text = "- lead", .embossed = true});
  // A hyphen and a space at the start of the text are dropped.
  EXPECT_THAT(rows(*embossed), ElementsAre("lead"));
  EXPECT_EQ(embossed->child(0)->typeName(), "EmbossedText");
  // An empty text gives no block at all, so a caller has to check for null before using the
  // result.
  EXPECT_EQ(KPUtil::autoWrappedText({.text = ""}), nullptr);
}

// Chinese and Thai have no spaces between words: rows break between characters and at Thai word
// boundaries, a closing mark kept with the character before it.
TEST_F(WrappedTextTest, UnspacedScriptsBreakBetweenCharactersAndThaiWords) {
  // Three characters fit in a row, but the full stop may not begin the next one. The third
  // character therefore moves down with it, which leaves two in the first row.
  EXPECT_THAT(rows(*KPUtil::autoWrappedText({.text = "请稍候。谢谢", .width = widthOf("请稍候")})),
              ElementsAre("请稍", "候。谢", "谢"));
  // The width is that of the first part exactly, and the break falls at a word boundary without a
  // space to mark it.
  EXPECT_THAT(rows(*KPUtil::autoWrappedText({.text = "คุณแน่ใจหรือไม่", .width = widthOf("คุณแน่ใจ")})),
              ElementsAre("คุณแน่ใจ", "หรือไม่"));
}

TEST_F(WrappedTextTest, RetinaTextIsMadeAtDoubleSizeShownAtHalfAndStaysOnItsHomeWhenUpdated) {
  auto parent = platform::newGroup();
  const auto text =
      KPUtil::newRetinaText({.text = "Hi", .x = 100, .y = 50, .size = 35, .align = "left", .parent = parent});
  // The text is made at 35 * 2 = 70 and scaled by 0.5, so it still shows at 35.
  EXPECT_EQ(text->size(), 70);
  EXPECT_EQ(text->xScale, 0.5);
  EXPECT_EQ(text->parent(), parent.get());
  // With left alignment x is the left edge, not the centre.
  EXPECT_NEAR(text->contentBounds().xMin, 100, 1e-9);
  text->updateText("Hello there");
  // The new text is longer, so keeping the left edge at 100 means that the centre had to move; y
  // remains the vertical centre.
  EXPECT_NEAR(text->contentBounds().xMin, 100, 1e-9);
  EXPECT_NEAR((text->contentBounds().yMin + text->contentBounds().yMax) / 2, 50, 1e-9);

  const auto right = KPUtil::newRetinaText({.x = 200, .align = "right"});
  // Called without a text, the update keeps the current one, here the default "Text", and its
  // right edge has to stay at 200.
  right->updateText();
  EXPECT_EQ(right->text(), "Text");
  EXPECT_NEAR(right->contentBounds().xMax, 200, 1e-9);
  const auto plain = KPUtil::newRetinaText();
  // The default size is 20, doubled like a given one. Without a place the text is centred on (240,
  // 160), as the last two checks show.
  EXPECT_EQ(plain->size(), 40);
  EXPECT_EQ(plain->font(), "Helvetica");
  EXPECT_NEAR((plain->contentBounds().xMin + plain->contentBounds().xMax) / 2, 240, 1e-9);
  EXPECT_NEAR((plain->contentBounds().yMin + plain->contentBounds().yMax) / 2, 160, 1e-9);
}

}  // namespace
