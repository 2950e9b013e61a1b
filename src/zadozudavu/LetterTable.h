#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zadozudavu {

// How one letter is drawn and what it says. Eye positions are from the glyph's centre in content
// units, negative y above it.
struct LetterRow {
  int eye1x = 0, eye1y = 0;
  int eye2x = 0, eye2y = 0;
  int width = 0, height = 0;
  // 2 or 3 for letters on the line, 6 for letters with descenders.
  int actualHeight = 0;
  // The phonic sound files, in the order a phonic index (counted from 1) selects them.
  std::vector<std::string> phonics;
  bool useGlasses = false;

  bool operator==(const LetterRow&) const = default;
};

// The row of a letter string, case included. Rows "a" to "m" are fixed by the game's design and
// built in; the others come from the generated resource "zadozudavu/letter_table.json". None, with
// an error line, for a letter without a row.
std::optional<LetterRow> findLetterRow(const std::string& letter);

// The built-in rows "a" to "m", in that order.
const std::vector<std::pair<std::string, LetterRow>>& builtInLetterRows();

}  // namespace zadozudavu
