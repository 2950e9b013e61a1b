/*
 * Finds the row that describes a letter, from rows compiled in for "a" to "m" and from a JSON
 * table for others. findLetterRow() first brings the parsed table up to date, then prefers a
 * built-in row and falls back to the table. The table is parsed once per loaded document and kept
 * in a static inside loadedRows(). Each row is accepted or rejected as a whole, so a bad one is
 * logged and left out while the rest stay usable.
 */
#include "zadozudavu/LetterTable.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "CMN/KPUtil/Log.h"
#include "platform/core/Runtime.h"
#include "platform/json/JsonNumber.h"
#include "platform/system/ModuleRegistry.h"

namespace zadozudavu {
namespace {

using json = nlohmann::json;

constexpr const char* kTableModule = "zadozudavu.letter_table";

LetterRow row(int eye1x, int eye1y, int eye2x, int eye2y, int width, int actualHeight,
              std::vector<std::string> phonics) {
  // Every built-in row shares the height 101 and wears no glasses, so the list below gives only
  // what differs.
  return {eye1x, eye1y, eye2x, eye2y, width, 101, actualHeight, std::move(phonics), false};
}

// Glyphs are some 100 units high: ten times that in either direction holds any letter.
constexpr int kMostUnits = 1000;

struct NumberField {
  const char* key;
  int* field;
  int least;
};

std::optional<int> wholeNumber(const json& value, const char* key, int least) {
  const auto it = value.find(key);
  // A missing key and an unusable value look the same to the caller; either one rejects the row.
  if (it == value.end()) return std::nullopt;
  const auto number = platform::json::checkedWholeNumber(*it, least, kMostUnits);
  if (!number) return std::nullopt;
  // The value lies between `least` and 1000 by now, so narrowing it loses nothing.
  return static_cast<int>(*number);
}

std::optional<LetterRow> parseRow(const json& value) {
  if (!value.is_object()) return std::nullopt;
  LetterRow out;
  // Eye positions may be negative because they are measured from the glyph's centre; sizes start
  // at 0.
  const NumberField numbers[] = {{"eye1x", &out.eye1x, -kMostUnits},
                                 {"eye1y", &out.eye1y, -kMostUnits},
                                 {"eye2x", &out.eye2x, -kMostUnits},
                                 {"eye2y", &out.eye2y, -kMostUnits},
                                 {"width", &out.width, 0},
                                 {"height", &out.height, 0},
                                 {"actualHeight", &out.actualHeight, 0}};
  for (const auto& [key, field, least] : numbers) {
    const auto number = wholeNumber(value, key, least);
    if (!number) return std::nullopt;
    *field = *number;
  }
  const auto phonics = value.find("phonics");
  // The array is required but may be empty, which gives a row without phonics.
  if (phonics == value.end() || !phonics->is_array()) return std::nullopt;
  for (const auto& file : *phonics) {
    if (!file.is_string()) return std::nullopt;
    out.phonics.push_back(file.get<std::string>());
  }
  const auto glasses = value.find("useGlasses");
  if (glasses != value.end()) {
    // The key may be absent and then means false, but a value of another type, such as 1, rejects
    // the whole row.
    if (!glasses->is_boolean()) return std::nullopt;
    out.useGlasses = glasses->get<bool>();
  }
  return out;
}

const LetterRow* builtInRow(const std::string& letter) {
  for (const auto& [key, value] : builtInLetterRows()) {
    // Whole strings are compared, case included, so "A" does not find the row of "a".
    if (key == letter) return &value;
  }
  return nullptr;
}

// The rows read from one loaded table. The module registry keeps the document for as long as it
// is loaded; a new document (another run, or the module dropped and read again) is read afresh.
struct LoadedTable {
  // Weak, so that this cache does not keep a dropped document alive. Comparing through lock() also
  // tells a new document from an old one even if it lands at the same address.
  std::weak_ptr<const json> source;
  std::map<std::string, LetterRow> rows;
};

std::map<std::string, LetterRow> readTable(const json& table) {
  std::map<std::string, LetterRow> rows;
  if (!table.is_object()) {
    CMN::KPUtil::logError("LetterTable - the letter table is not an object");
    return rows;
  }
  for (const auto& [letter, value] : table.items()) {
    auto parsed = parseRow(value);
    if (!parsed) {
      CMN::KPUtil::logError("LetterTable - bad row for letter " + letter);
      continue;
    }
    const LetterRow* fixed = builtInRow(letter);
    // Compares every field, the phonics and their order included; a difference is reported but
    // does not reject the row.
    if (fixed && *fixed != *parsed) {
      CMN::KPUtil::logError("LetterTable - row for letter " + letter +
                            " differs from the built-in row; the built-in row is used");
    }
    // Rows for built-in letters are stored too, but findLetterRow() looks at the built-in list
    // first and never reaches them.
    rows.emplace(letter, std::move(*parsed));
  }
  return rows;
}

const std::map<std::string, LetterRow>& loadedRows() {
  // Shared by all calls. The returned reference stays valid, but a later call may replace the rows
  // behind it, so pointers into the map should not be kept.
  static LoadedTable loaded;
  const auto table = platform::Runtime::current().modules().require(kTableModule);
  if (!table) {
    // Forgets the earlier rows, so that a letter is not answered from a table that is gone.
    loaded = {};
  } else if (loaded.source.lock() != table) {
    // Also taken on the first call, when the empty source locks to null and so differs from the
    // table.
    loaded = {table, readTable(*table)};
  }
  return loaded.rows;
}

}  // namespace

const std::vector<std::pair<std::string, LetterRow>>& builtInLetterRows() {
  // The numbers are x and y of the first eye, x and y of the second, width and actual height. Rows
  // such as "i" give the same point twice, which puts both eyes in one place.
  static const std::vector<std::pair<std::string, LetterRow>> rows = {
      {"a", row(-10, -27, 10, -27, 40, 2, {"phonic_a_short.mp3", "phonic_a_long.mp3"})},
      {"b", row(-10, -22, 10, -22, 41, 2, {"phonic_b.mp3"})},
      {"c", row(-8, -28, 10, -28, 35, 2, {"phonic_s.mp3", "phonic_k.mp3"})},
      {"d", row(-8, -25, 12, -25, 40, 3, {"phonic_d.mp3"})},
      {"e", row(-10, -26, 7, -26, 39, 2, {"phonic_e_short.mp3", "phonic_e_long.mp3"})},
      {"f", row(-3, -39, 14, -39, 43, 3, {"phonic_f.mp3"})},
      {"g", row(-7, -25, 12, -25, 42, 6, {"phonic_j.mp3", "phonic_g.mp3"})},
      {"h", row(-12, -22, 10, -22, 40, 3, {"phonic_h.mp3"})},
      {"i", row(0, -22, 0, -22, 15, 2, {"phonic_i_short.mp3", "phonic_i_long.mp3"})},
      {"j", row(9, -18, 9, -18, 34, 6, {"phonic_j.mp3"})},
      {"k", row(-12, -25, 10, -25, 39, 3, {"phonic_k.mp3"})},
      {"l", row(0, -28, 0, -28, 16, 3, {"phonic_l.mp3"})},
      {"m", row(-10, -25, 10, -25, 54, 2, {"phonic_m.mp3"})},
  };
  return rows;
}

std::optional<LetterRow> findLetterRow(const std::string& letter) {
  // Read the table even for a built-in row, so a table that disagrees is reported whatever the word.
  const auto& rows = loadedRows();
  // Returned as a copy, so the caller's row is unaffected when the table is read again.
  if (const LetterRow* fixed = builtInRow(letter)) return *fixed;
  if (const auto it = rows.find(letter); it != rows.end()) return it->second;
  CMN::KPUtil::logError("LetterTable - no row for letter " + letter);
  return std::nullopt;
}

}  // namespace zadozudavu
