/*
 * Chooses the run's language and country from the device or a debug locale, and serves strings,
 * fonts, file paths and currency symbols to match. Everything language-dependent goes through
 * languageState, which holds that one choice and the string tables loaded on demand;
 * getLocalizedString draws on a table and on getLocalizedFont. The text objects are built
 * separately from this: autoWrappedText splits text into lines, wraps them by measured width, then
 * stacks and centres the rows, while RetinaText draws large and scales down.
 */
#include "CMN/KPUtil/Localization.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "CMN/GlobalConfig.h"
#include "CMN/KPUtil/Device.h"
#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/JsonFile.h"
#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/display/DisplayMetrics.h"
#include "platform/display/Fonts.h"
#include "platform/display/LineBreaks.h"
#include "platform/system/DeviceInfo.h"
#include "platform/system/FileSystem.h"

namespace CMN::KPUtil {
namespace {

using Json = platform::json::Value;

// What a run knows about its language: chosen once, with the string files loaded so far.
struct LanguageState {
  LanguageCode language;
  std::map<std::string, Json> tables;  // by language code; only files that loaded
  // The version of each file that failed, so that it is read again only once it has changed.
  std::map<std::string, platform::files::FileStamp> failed;
};

std::string lowerCase(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
  // above 127 may have as plain char.
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

bool isSupportedCode(const std::string& code) {
  // With no table configured, no language counts as supported.
  const auto& table = globals().kSupportedLanguageCodes;
  return table && table->count(code) > 0;
}

std::optional<std::string> debugLocale() {
  const auto& locale = globals().kDebugLocale;
  if (locale && !locale->empty()) return locale;
  return std::nullopt;
}

std::string countryOf(const platform::DeviceInfo& device) {
  // The country is the end of the debug locale: "zh_tw" gives "TW". The min keeps the subtraction
  // from wrapping round when the locale has a single letter.
  if (const auto locale = debugLocale())
    return upperCase(locale->substr(locale->size() - std::min<std::size_t>(2, locale->size())));
  return upperCase(device.localeCountry);
}

// iOS names its Chinese scripts and British English in the UI language; anything else follows the
// locale, as the platform spells it.
std::string iOSLanguageOf(const platform::DeviceInfo& device) {
  const std::string& ui = device.uiLanguage;
  if (ui == "zh-Hant" || ui == "zh-Hans") return ui;
  if (ui == "en-GB" && isSupportedCode("en-GB")) return ui;
  return device.localeLanguage;
}

// The first two letters of the locale; Chinese and British English are told apart by the country.
std::string twoLetterLanguageOf(std::string_view locale, const std::string& country) {
  std::string language = lowerCase(locale.substr(0, 2));
  // Chinese is Traditional only for TW and HK; every other country, or none, gives Simplified.
  if (language == "zh") return country == "TW" || country == "HK" ? "zh-Hant" : "zh-Hans";
  if (language == "en" && country == "GB" && isSupportedCode("en-GB")) return "en-GB";
  return language;
}

LanguageCode chooseLanguage(const platform::DeviceInfo& device) {
  LanguageCode chosen;
  chosen.country = countryOf(device);
  // A debug locale takes the two-letter route even on iOS. "en_GB" gives country "GB" first, and
  // from it the code "en-GB" if that is supported, else "en".
  const auto locale = debugLocale();
  if (!locale && detectOSType() == "iOS") {
    chosen.code = iOSLanguageOf(device);
  } else {
    chosen.code = twoLetterLanguageOf(locale.value_or(device.localeLanguage), chosen.country);
  }
  logDebug("kpUtil.getCurrentLanguageCode(): " + chosen.code + " " + chosen.country);
  chosen.supported = isSupportedCode(chosen.code);
  // The system font then draws in a face for the script of the language's table.
  if (chosen.supported) platform::setTextLanguage(chosen.code);
  return chosen;
}

LanguageState& languageState() {
  static platform::RuntimeLocal<LanguageState> state([](platform::Runtime& runtime) {
    // The configuration is read at this point, so a debug locale or language table set after the
    // first lookup changes neither the chosen code nor its `supported` flag.
    return std::make_unique<LanguageState>(LanguageState{chooseLanguage(runtime.device()), {}});
  });
  return state.get();
}

std::string gameTextFont() {
  return globals().kGameTextFont.value_or(platform::kSystemFont);
}

std::optional<platform::files::FileStamp> stampOfResource(const std::string& fileName) {
  const auto path = pathForFile(fileName, platform::Directory::resource);
  return path ? platform::files::stampOf(*path) : std::nullopt;
}

// The string file of a language, loaded on first use. A file that fails is tried again at every
// lookup, but read again only once its size or time has changed: a bad file costs one read.
const Json* stringTable(const std::string& code) {
  LanguageState& state = languageState();
  if (const auto it = state.tables.find(code); it != state.tables.end()) return &it->second;
  const std::string fileName = "lang_" + code + ".json";
  // The stamp is taken before the read. If the file changes in between, the older stamp is the one
  // remembered, so the next lookup sees a difference and reads again.
  const auto stamp = stampOfResource(fileName);
  const auto failed = state.failed.find(code);
  // An absent file has no stamp and never equals a remembered one, so loading it is attempted at
  // each lookup.
  const bool unchanged = failed != state.failed.end() && stamp == failed->second;
  auto loaded = unchanged ? std::nullopt : loadJSONFromFile(fileName, platform::Directory::resource);
  // Valid JSON that is not an object, such as a list, counts as a failed file too.
  if (!loaded || !loaded->is_object()) {
    logDebug("KPUtil.getLocalizedString() failed to load json file: " + fileName);
    if (stamp) state.failed[code] = *stamp;
    return nullptr;
  }
  state.failed.erase(code);
  // Map nodes stay put when others are added, so the returned pointer remains good while further
  // languages load.
  return &state.tables.emplace(code, std::move(*loaded)).first->second;
}

std::optional<std::string> textAt(const Json& table, const std::string& key) {
  const auto it = table.find(key);
  // An entry that is not a string counts as missing, which lets the caller fall back to its next
  // choice.
  if (it == table.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void replaceAll(std::string& text, const std::string& placeholder, const std::string& replacement) {
  // An empty placeholder would be found at every position, and the loop would never end.
  if (placeholder.empty()) return;
  // The search resumes after the inserted text, so a replacement containing its own placeholder is
  // not expanded again: "a" to "aa" turns "ba" into "baa" and stops.
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + replacement.size())) {
    text.replace(at, placeholder.size(), replacement);
  }
}

platform::Color colorOf(const Rgb255& rgb) {
  return {rgb.r / 255, rgb.g / 255, rgb.b / 255, 1};
}

double contentWidth() {
  return globals().W.value_or(platform::Runtime::current().display().contentWidth());
}

double contentHeight() {
  return globals().H.value_or(platform::Runtime::current().display().contentHeight());
}

}  // namespace

LanguageCode getCurrentLanguageCode() {
  return languageState().language;
}

LocalizedString getLocalizedString(const std::string& englishText, const std::optional<std::string>& key,
                                   const LocalizedStringOptions& options) {
  const std::string defaultFont = options.defaultFont.value_or(gameTextFont());
  LocalizedString result{englishText, defaultFont, 1};
  const LanguageCode language = getCurrentLanguageCode();
  if (language.supported) {
    const Json* table = stringTable(language.code);
    if (!table) return result;
    // The key is tried first, then the English text itself serves as the key.
    auto translated = key ? textAt(*table, *key) : std::nullopt;
    if (!translated) translated = textAt(*table, englishText);
    if (translated) {
      // Only a translated text takes the language's font and scale; one without an entry stays
      // English in the default font at scale 1.
      const LocalizedFont font = getLocalizedFont({.defaultFont = defaultFont});
      result = {*translated, font.font, font.fontScale};
    }
  }
  // Replacements work one after another on the same text, so a later placeholder is also found
  // inside text that an earlier one inserted.
  for (const auto& [placeholder, replacement] : options.replacements)
    replaceAll(result.text, placeholder, replacement);
  return result;
}

LocalizedFont getLocalizedFont(const LocalizedFontOptions& options) {
  const GlobalConfig& config = globals();
  const LanguageCode current = getCurrentLanguageCode();
  const std::string code = options.languageCode.value_or(current.code);
  LocalizedFont plain{options.defaultFont.value_or(gameTextFont()), 1};
  // The run's own language must be supported even when the options name another code; otherwise
  // the plain font is returned.
  if (!config.kSupportedLanguageCodes || !current.supported) return plain;
  const auto entry = config.kSupportedLanguageCodes->find(code);
  if (entry == config.kSupportedLanguageCodes->end()) return plain;
  const LanguageFonts& fonts = entry->second;
  // The language's font stands in only for the configured game or marketing font; any other font
  // is kept. An unset configured font equals no name, so the system font used in its place is not
  // swapped.
  if (plain.font == config.kGameTextFont && fonts.gameTextFont)
    return {*fonts.gameTextFont, fonts.gameTextFontScale.value_or(1)};
  if (plain.font == config.kMarketingTextFont && fonts.marketingTextFont)
    return {*fonts.marketingTextFont, fonts.marketingTextFontScale.value_or(1)};
  return plain;
}

std::string getLocalizedFilePath(const std::string& path, const LocalizedFilePathOptions& options) {
  const LanguageCode language = getCurrentLanguageCode();
  if (!language.supported) return path;
  // The tail is the extension and its dot. For "img/a.png" with length 3 it is 4 characters, so
  // the cut falls at 5 and language "fr" gives "img/a_fr.png".
  const std::size_t tail = static_cast<std::size_t>(std::max(0, options.fileExtensionLen)) + 1;
  // Without this check the unsigned subtraction below would wrap round for a path shorter than the
  // tail.
  if (path.size() < tail) return path;
  const std::size_t dot = path.size() - tail;
  std::string localized = path.substr(0, dot) + "_" + language.code + path.substr(dot);
  const auto full = pathForFile(localized, platform::Directory::resource);
  if (full && doesFileExist(*full)) return localized;
  logError("kpUtil.getLocalizedFilePath() file dosen't exists, will cause crash on Android: (" + localized +
           ")");
  return path;
}

std::string getCurrencySymbol(const CurrencySymbolOptions& options) {
  static const std::map<std::string, std::string> kSymbols{
      {"US", "$"},   {"GB", "£"},   {"AU", "A$"}, {"CA", "C$"}, {"CN", "¥"},
      {"HK", "HK$"}, {"TW", "NT$"}, {"SG", "S$"}, {"KR", "₩"},  {"RU", "₽"},
      {"JP", "¥"},   {"DE", "€"},   {"FR", "€"},  {"ES", "€"},  {"IT", "€"}};
  // The symbol follows the country, not the language: French text in Canada still gets "C$".
  const auto it = kSymbols.find(getCurrentLanguageCode().country);
  if (it != kSymbols.end()) return it->second;
  return options.defaultSymbol.value_or("");
}

namespace {

bool isWordSeparator(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '-';
}

// Each word keeps the white space and hyphens after it, so a row may break after a hyphen. Chinese,
// Japanese and Thai write no spaces between words: their words are cut where the platform's line
// breaking allows, between characters or at Thai word boundaries.
std::vector<std::string> wordsOf(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size() && isWordSeparator(line[at])) ++at;
  // Leading separators are already skipped, so "  well-known fact" gives "well-", "known " and
  // "fact", and a line of separators alone gives no words.
  while (at < line.size()) {
    const std::size_t start = at;
    while (at < line.size() && !isWordSeparator(line[at])) ++at;
    const auto pieces = platform::piecesOfWord(line.substr(start, at - start));
    while (at < line.size() && isWordSeparator(line[at])) ++at;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) words.emplace_back(pieces[i]);
    // The pieces must be views into `line`, as this subtraction finds the last one's offset from
    // its pointer. That piece then takes the separators after it: starting at 2 with `at` at 5, it
    // covers bytes 2 to 4.
    const std::size_t last = static_cast<std::size_t>(pieces.back().data() - line.data());
    words.emplace_back(line.substr(last, at - last));
  }
  return words;
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Each \r or \n ends a line, and the empty stretch between the two of a "\r\n" pair is
    // dropped, as blank lines are. At the last line `end` is the text's size, so `start` passes it
    // and the loop stops.
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A row is emitted when the next word does not fit, even an empty one: a first word wider than the
// width then stands on a row of its own below an empty one.
std::vector<std::string> wrapLine(const std::string& line, const AutoWrappedTextOptions& options,
                                  double width) {
  std::vector<std::string> rows;
  std::string row;
  for (const std::string& word : wordsOf(line)) {
    const std::string candidate = row + word;
    // The whole candidate row is measured as a real text object, not summed from word widths.
    // Separators at its end count towards the width.
    if (platform::newText({.text = candidate, .font = options.font, .fontSize = options.size})->width() <=
        width) {
      row = candidate;
      continue;
    }
    rows.push_back(row);
    // The word opens the new row unmeasured, so one wider than the width is left whole and the
    // following word starts another row.
    row = word;
  }
  rows.push_back(row);
  return rows;
}

std::shared_ptr<platform::Text> makeRow(const std::string& text, const AutoWrappedTextOptions& options) {
  const platform::TextOptions look{.text = text, .font = options.font, .fontSize = options.size};
  std::shared_ptr<platform::Text> row =
      options.embossed ? platform::newEmbossedText(look) : platform::newText(look);
  row->fill = colorOf(options.color);
  // With both anchors at 0, x and y place the row's edge instead of its middle, which the stacking
  // in autoWrappedText relies on.
  row->anchorX = 0;
  row->anchorY = 0;
  return row;
}

// Groups do not move their children by anchors, so the rows are shifted to centre the block.
void centreChildren(platform::Group& group) {
  // The box is taken once, before any child moves, so all rows shift by the same amount. A box
  // from 0 to 100 across and 0 to 42 down shifts them by 50 and 21.
  const platform::Bounds box = group.localBounds();
  const double dx = (box.xMin + box.xMax) / 2, dy = (box.yMin + box.yMax) / 2;
  for (const auto& child : group.children()) {
    child->x -= dx;
    child->y -= dy;
  }
}

}  // namespace

std::shared_ptr<platform::Group> autoWrappedText(const AutoWrappedTextOptions& options) {
  // Callers must expect null for empty text; text of separators alone gives a group without rows
  // instead.
  if (options.text.empty()) return nullptr;
  const double width = options.width.value_or(contentWidth());
  auto group = platform::newGroup();
  int rowNumber = 0;
  for (const std::string& line : linesOf(options.text)) {
    if (wordsOf(line).empty()) continue;
    for (const std::string& text : wrapLine(line, options, width)) {
      auto row = makeRow(text, options);
      // Rows are 1.1 times the font size apart, so size 20 puts them at 0, 22 and 44. The count
      // runs on across lines, leaving no extra gap between them.
      row->y = rowNumber++ * options.size * 1.1;
      group->insert(row);
    }
  }
  centreChildren(*group);
  return group;
}

RetinaText::RetinaText(const platform::TextOptions& options, double homeX, double homeY)
    : Text(options), homeX_(homeX), homeY_(homeY) {
  placeHome();
}

// Returns the text to its home position and half scale even when no new text is given, so moves or
// scaling done since are undone.
void RetinaText::updateText(const std::optional<std::string>& text) {
  if (text) setText(*text);
  placeHome();
}

void RetinaText::placeHome() {
  xScale = yScale = 0.5;
  // The home x is the left edge of left-aligned text, the right edge of right-aligned text and
  // otherwise the middle.
  anchorX = align() == "left" ? 0 : align() == "right" ? 1 : 0.5;
  anchorY = 0.5;
  x = homeX_;
  y = homeY_;
}

std::shared_ptr<RetinaText> newRetinaText(const RetinaTextOptions& options) {
  constexpr double kDefaultShownSize = 20;
  // Only these three alignments are passed on, and placeHome later reads the alignment back to
  // pick the anchor.
  const bool known = options.align == "left" || options.align == "center" || options.align == "right";
  if (!known) logDebug("kpUtil.newRetinaText() unknown alignment " + options.align + ", centred");
  // The doubled font size and the half scale set by placeHome cancel out: size 20 is drawn at 40
  // and shown at 20.
  auto text = platform::make<RetinaText>(
      platform::TextOptions{.text = options.text,
                            .font = options.font,
                            .fontSize = 2 * options.size.value_or(kDefaultShownSize),
                            .align = known ? options.align : "center"},
      options.x.value_or(contentWidth() / 2), options.y.value_or(contentHeight() / 2));
  text->fill = colorOf(options.color);
  if (options.parent) options.parent->insert(text);
  return text;
}

}  // namespace CMN::KPUtil
