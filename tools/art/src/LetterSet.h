#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LetterGlyphs.h"
#include "LetterMeasure.h"

namespace morglet::art {

struct Letter {
  char character = 'a';
  GlyphPlacement placement;
  LetterMetrics metrics;
  bool useGlasses = false;
  bool measured = false;  // false: the row was given in the letter description
};

// All 52 letters, small ones first. `rowsFile` holds the rows that are given rather than
// measured ("given": letter -> row; a row with only "width" prescribes the width and is
// measured otherwise), the letters drawn with a shortened ascender ("glyphTops": letter -> top of
// its ink in units from the picture's top) and the letters that wear glasses ("useGlasses").
std::optional<std::vector<Letter>> buildLetterSet(const std::string& fontFile, const std::string& rowsFile);

// The picture file of a letter, below the resource root, without scale suffix.
std::string letterPicturePath(char character);

// Writes every letter picture at 1x and 2x and the letter table "zadozudavu/letter_table.json".
// The phonic sound lists come from `phonicsFile` when it exists (letter -> array of file
// names, or "letters": letter -> {"phonics": array}); a capital without its own list takes its
// small letter's; without the file every list is empty.
bool writeLetterResources(const std::vector<Letter>& letters, const std::string& phonicsFile,
                          const std::string& outDir);

}  // namespace morglet::art
