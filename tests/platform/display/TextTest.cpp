/*
 * Checks how font names resolve to installed font files, and how text objects measure, wrap, align
 * and colour themselves. The font cases send a name through fontFile and look at the last part of
 * the path; where one file serves several languages, the face is opened as well and asked for its
 * family name. The text cases build objects from a parameter struct and mostly compare widths,
 * rows and bounds with each other, so few expected values depend on a font's real pixel sizes.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/display/Fonts.h"
#include "platform/display/Text.h"
#include "platform/system/DeviceInfo.h"
#include "support/ResourceFolder.h"

using namespace platform;
using support::ResourceFolder;

namespace {

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back;
// "/a/b.ttf" gives "b.ttf".
std::string baseName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

TEST(TextFonts, SystemFontNamesMapToInstalledFiles) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"Chewy", "Andika-Regular.ttf"},
      {"Nunito-Regular", "Quicksand-Regular.ttf"},
      {kSystemFont, "DejaVuSans.ttf"},
      {kSystemFontBold, "DejaVuSans-Bold.ttf"},
      {"Helvetica", "LiberationSans-Regular.ttf"},
      {"NoSuchFont", "DejaVuSans.ttf"},
  };
  // The last row is a name with no font behind it: it must end at the same file as kSystemFont,
  // and that file must exist.
  for (const auto& c : cases) {
    const std::string file = fontFile(c.name);
    EXPECT_EQ(baseName(file), c.file) << c.name;
    EXPECT_TRUE(files::exists(file)) << file;
  }
}

// A device's system font draws its own language: the regional face of the Noto CJK collections,
// Noto's Devanagari and Thai, DejaVu for the rest. Until the app names its language, the device's.
TEST(TextFonts, SystemFontFollowsTheTextLanguage) {
  const struct {
    const char* language;
    const char* country;  // of the device, when no language is set
    const char* file;
    const char* family;
  } cases[] = {
      {"ja", "", "NotoSansCJK-Regular.ttc", "Noto Sans CJK JP"},
      {"ko", "", "NotoSansCJK-Regular.ttc", "Noto Sans CJK KR"},
      {"zh-Hans", "", "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC"},
      {"zh-Hant", "", "NotoSansCJK-Regular.ttc", "Noto Sans CJK TC"},
      {"hi", "", "NotoSansDevanagari-Regular.ttf", "Noto Sans Devanagari"},
      {"th", "", "NotoSansThai-Regular.ttf", "Noto Sans Thai"},
      {"ru", "", "DejaVuSans.ttf", "DejaVu Sans"},
      {"zh", "TW", "NotoSansCJK-Regular.ttc", "Noto Sans CJK TC"},
      {"zh", "CN", "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC"},
      {"th", "TH", "NotoSansThai-Regular.ttf", "Noto Sans Thai"},
  };
  for (const auto& c : cases) {
    DeviceRuntime rt;
    // A row with a country leaves setTextLanguage uncalled, so the lookup has to fall back on the
    // device: zh with TW must pick the TC face. This relies on the fresh runtime, as earlier rows
    // did set a language.
    if (*c.country) {
      rt.device().localeLanguage = c.language;
      rt.device().localeCountry = c.country;
    } else {
      setTextLanguage(c.language);
    }
    EXPECT_EQ(baseName(fontFile(kSystemFont)), c.file) << c.language;
    // Japanese, Korean and Chinese share one collection file, so its name cannot tell the faces
    // apart. Only the family name of the opened face shows that the right one was chosen.
    TTF_Font* font = openFont(fontFaces(kSystemFont, textLanguage()).front(), 12);
    ASSERT_NE(font, nullptr) << c.language;
    EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family) << c.language;
  }
  DeviceRuntime rt;
  setTextLanguage("ja");
  // The language changes the system font in bold too, but not a font asked for by its own name.
  EXPECT_EQ(baseName(fontFile(kSystemFontBold)), "NotoSansCJK-Bold.ttc");
  EXPECT_EQ(baseName(fontFile("Chewy")), "Andika-Regular.ttf");
}

TEST(TextFonts, CopyInTheResourceFontsFolderWins) {
  ResourceFolder res;
  const std::string copy = res.path("fonts/Andika-Regular.ttf");
  // copy_file does not create missing folders, so the folder has to be made first.
  files::makeFolders(res.path("fonts"));
  std::filesystem::copy_file("/usr/share/fonts/truetype/andika/Andika-Regular.ttf", copy);
  // The full path is compared, because the installed file has the same base name as the copy.
  EXPECT_EQ(fontFile("Chewy"), copy);
  EXPECT_EQ(baseName(fontFile("Helvetica")), "LiberationSans-Regular.ttf");
}

TEST(Text, MeasuredWidthGrowsWithTheTextAndTheSize) {
  DeviceRuntime rt;
  for (const char* font : {"Chewy", "Nunito-Regular", kSystemFont, kSystemFontBold, "Helvetica"}) {
    const auto text = newText({.text = "a", .font = font, .fontSize = 20});
    const double one = text->width();
    text->setText("ab");
    const double two = text->width();
    text->setText("ab cd");
    const double words = text->width();
    EXPECT_GT(one, 0) << font;
    EXPECT_LT(one, two) << font;
    EXPECT_LT(two, words) << font;
    EXPECT_GT(text->lineHeight(), 20) << font;
    text->setSize(40);
    // Twice the size should give about twice the width. The margin is 5 percent of the width at
    // size 20: if that was 50, anything from 97.5 to 102.5 passes.
    EXPECT_NEAR(text->width(), 2 * words, words * 0.05) << font;
    EXPECT_EQ(text->lines().size(), 1u) << font;
  }
}

TEST(Text, BoxedTextWrapsIntoRowsWithinItsWidth) {
  DeviceRuntime rt;
  const std::string words = "Once upon a time a little monster could not sleep at all";
  const auto text =
      newText({.text = words, .font = "Chewy", .fontSize = 18, .width = 120, .align = "center"});
  const auto& rows = text->lines();
  ASSERT_GE(rows.size(), 3u);
  std::string joined;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_LE(rows[i].width, 120) << rows[i].text;
    EXPECT_GT(rows[i].width, 0) << rows[i].text;
    // Centred rows share the spare width equally: a row 90 wide in the box of 120 starts at 15.
    EXPECT_DOUBLE_EQ(rows[i].x, (120 - rows[i].width) / 2) << rows[i].text;
    EXPECT_DOUBLE_EQ(rows[i].y, text->lineHeight() * double(i));
    // Joined with single blanks the rows must give the input again, so a break uses up one blank
    // and loses no word.
    joined += (i ? " " : "") + rows[i].text;
  }
  EXPECT_EQ(joined, words);
  // The width is that of the box, not of the longest row, while the height follows the number of
  // rows because none was given.
  EXPECT_EQ(text->width(), 120);
  EXPECT_DOUBLE_EQ(text->height(), text->lineHeight() * double(rows.size()));
  // A row takes words while they fit: the next row's first word would not have.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    // If the next row is a single word, find gives npos and substr takes the whole row, which is
    // then its first word.
    const std::string longer = rows[i].text + " " + rows[i + 1].text.substr(0, rows[i + 1].text.find(' '));
    EXPECT_GT(newText({.text = longer, .font = "Chewy", .fontSize = 18})->width(), 120) << longer;
  }
}

TEST(Text, WordWiderThanTheBoxStandsAloneAndLineBreaksAreKept) {
  DeviceRuntime rt;
  const auto text =
      newText({.text = "hi Abracadabrantesque\n\nyo", .fontSize = 20, .width = 60, .align = "right"});
  const auto& rows = text->lines();
  // The long word does not fit beside "hi" and gets a row of its own, wider than the box and not
  // split. The two line breaks in a row leave an empty row between them.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].text, "hi");
  EXPECT_EQ(rows[1].text, "Abracadabrantesque");
  EXPECT_GT(rows[1].width, 60);
  EXPECT_EQ(rows[2].text, "");
  EXPECT_EQ(rows[3].text, "yo");
  EXPECT_DOUBLE_EQ(rows[0].x, 60 - rows[0].width);

  const auto unboxed = newText({.text = "short\na longer row", .fontSize = 20});
  ASSERT_EQ(unboxed->lines().size(), 2u);
  // With no box the widest row sets the width, and the bounds lie evenly around the origin: a text
  // 80 wide begins at -40.
  EXPECT_DOUBLE_EQ(unboxed->width(), unboxed->lines()[1].width);
  EXPECT_DOUBLE_EQ(unboxed->localBounds().xMin, -unboxed->width() / 2);
}

TEST(Text, BoxHeightIsKeptWhenGiven) {
  DeviceRuntime rt;
  const auto text = newText({.text = "The", .font = "Chewy", .fontSize = 16, .width = 140, .height = 50});
  EXPECT_EQ(text->height(), 50);
  EXPECT_EQ(text->localBounds().yMin, -25);
}

TEST(Text, EmbossColoursFollowTheFillUntilSet) {
  DeviceRuntime rt;
  const auto text = newEmbossedText({.text = "End", .font = "Chewy", .fontSize = 80});
  text->setFillColor(1, 0.8902, 0.3451);
  EXPECT_EQ(text->embossColor().shadow, (Color{0, 0, 0, 0.502}));
  // No emboss colour has been set yet, so the pair is still derived from the fill, here a dark
  // one.
  text->setFillColor(0.1, 0, 0.5);
  EXPECT_EQ(text->embossColor().highlight, (Color{1, 1, 1, 0.549}));
  // The highlight comes first and the shadow second; from here on the given pair replaces the
  // derived one.
  text->setEmbossColor({{1, 1, 1, 1}, {0.3, 0.3, 0.3, 1}});
  EXPECT_EQ(text->embossColor().shadow, (Color{0.3, 0.3, 0.3, 1}));
  EXPECT_EQ(text->width(), newText({.text = "End", .font = "Chewy", .fontSize = 80})->width());
}

}  // namespace
