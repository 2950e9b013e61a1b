/*
 * Turns a font and a rows file into letter records, then into PNG pictures and one JSON table.
 * buildLetterSet passes each letter through makeLetter, which either copies the eye values of a
 * given row or renders the glyph and measures them. writeLetterResources takes the finished
 * records and renders them again at the output scales. Both renderings start from the SVG text in
 * the letter's placement, so the measured values belong to the picture that is written.
 */
#include "LetterSet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "OutputFiles.h"
#include "ResourcePaths.h"
#include "SvgDocument.h"

namespace morglet::art {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Pixels per unit while measuring: edges are found to a quarter of a unit before the eye positions
// are rounded to whole units.
constexpr int kMeasureScale = 4;

// Parsing runs with exceptions off. A file that cannot be opened gives no text to parse and so
// ends in the same message and empty object as broken JSON; callers then go on with their
// defaults, which for the rows file means that every letter is measured.
json readJson(const std::string& file) {
  std::ifstream in(file);
  json value = json::parse(in, nullptr, false);
  if (value.is_discarded()) {
    std::cerr << "art: " << file << " is not valid JSON\n";
    return json::object();
  }
  return value;
}

std::optional<Image> renderGlyph(const GlyphPlacement& placement, int scale) {
  auto doc = SvgDocument::fromText(placement.svg, "letter");
  if (!doc) return std::nullopt;
  return doc->render(placement.width * scale, LetterGlyphs::kPictureHeight * scale);
}

// The placement comes first because both branches need it: a given row still needs the picture and
// its width, and measuring needs the placed glyph. A letter without a row gets an empty object,
// hence width 0 and measured eyes.
std::optional<Letter> makeLetter(const LetterGlyphs& glyphs, char c, const json& given, const json& glyphTops,
                                 bool glasses) {
  const std::string key(1, c);
  const json row = given.value(key, json::object());
  std::optional<double> top;
  if (glyphTops.contains(key)) top = glyphTops[key].get<double>();
  auto placement = glyphs.place(c, row.value("width", 0), top);
  if (!placement) return std::nullopt;
  // A row without eye positions may still prescribe the width; the rest is then measured.
  Letter letter{c, *placement, {}, glasses, !row.contains("eye1x")};
  if (letter.measured) {
    auto glyph = renderGlyph(letter.placement, kMeasureScale);
    if (!glyph) return std::nullopt;
    letter.metrics = measureLetter(*glyph, kMeasureScale, letter.placement);
  } else {
    // A row with "eye1x" must hold the other four values too, since at() throws on a missing key.
    letter.metrics = {row.at("eye1x"), row.at("eye1y"), row.at("eye2x"), row.at("eye2y"),
                      row.at("actualHeight")};
  }
  return letter;
}

// The sound file lists either stand by themselves ("a": [...]) or sit in a record with the
// letter's name sound ("letters": {"a": {"phonics": [...]}}).
json phonicsOf(const json& file, char c) {
  const json& letters = file.contains("letters") ? file["letters"] : file;
  const std::string small(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // The letter's own key is tried before the small one: "A" uses "A" if present, else "a". For a
  // small letter both keys are the same.
  for (const std::string& key : {std::string(1, c), small}) {
    if (!letters.contains(key)) continue;
    const json& entry = letters[key];
    return entry.is_array() ? entry : entry.value("phonics", json::array());
  }
  return json::array();
}

}  // namespace

// The case goes into the name as a word, so 'A' gives "letter_cap_a.png" and 'a' gives
// "letter_low_a.png"; the two stay apart even where file names ignore case.
std::string letterPicturePath(char c) {
  const bool capital = std::isupper(static_cast<unsigned char>(c));
  const char small = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::string("zadozudavu/images/letter_") + (capital ? "cap_" : "low_") + small + ".png";
}

std::optional<std::vector<Letter>> buildLetterSet(const std::string& fontFile, const std::string& rowsFile) {
  auto glyphs = LetterGlyphs::open(fontFile);
  if (!glyphs) return std::nullopt;
  const json rows = readJson(rowsFile);
  const json given = rows.value("given", json::object());
  const json glyphTops = rows.value("glyphTops", json::object());
  const auto glassesList = rows.value("useGlasses", std::vector<std::string>{});
  std::vector<Letter> letters;
  for (const std::string alphabet : {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
    for (char c : alphabet) {
      const bool glasses =
          std::find(glassesList.begin(), glassesList.end(), std::string(1, c)) != glassesList.end();
      auto letter = makeLetter(*glyphs, c, given, glyphTops, glasses);
      // One letter that cannot be placed, rendered or measured gives up the whole set, so a
      // returned list is complete.
      if (!letter) return std::nullopt;
      letters.push_back(std::move(*letter));
    }
  }
  return letters;
}

bool writeLetterResources(const std::vector<Letter>& letters, const std::string& phonicsFile,
                          const std::string& outDir) {
  const json phonics = std::filesystem::exists(phonicsFile) ? readJson(phonicsFile) : json::object();
  ordered_json table = ordered_json::object();
  for (const Letter& letter : letters) {
    for (int scale : {1, 2}) {
      auto glyph = renderGlyph(letter.placement, scale);
      // A failure here returns before the table is written, though pictures of earlier letters may
      // already be on disk.
      if (!glyph ||
          !writePng(*glyph, outDir + "/" + variantPath(letterPicturePath(letter.character), scale))) {
        return false;
      }
    }
    const LetterMetrics& m = letter.metrics;
    // The ordered JSON type keeps keys in the order they are assigned, so rows and letters appear
    // in the table in the order of this code.
    ordered_json row;
    row["eye1x"] = m.eye1x;
    row["eye1y"] = m.eye1y;
    row["eye2x"] = m.eye2x;
    row["eye2y"] = m.eye2y;
    row["width"] = letter.placement.width;
    row["height"] = LetterGlyphs::kPictureHeight;
    row["actualHeight"] = m.actualHeight;
    row["phonics"] = phonicsOf(phonics, letter.character);
    if (letter.useGlasses) row["useGlasses"] = true;
    table[std::string(1, letter.character)] = row;
  }
  return writeTextFile(outDir + "/zadozudavu/letter_table.json", table.dump(1) + "\n");
}

}  // namespace morglet::art
