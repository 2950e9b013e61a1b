#pragma once

#include <string>
#include <vector>

#include "LetterSet.h"

namespace morglet::art {

// Every letter as the puzzle shows it: the glyph in the puzzle's letter colour with its eyes
// (and glasses) at the letter table's positions, labelled with its row.
bool writeLetterContactSheet(const std::vector<Letter>& letters, const std::string& glassesSvg,
                             const std::string& outFile);

// A packed sheet image on a checkerboard with every frame outlined and named.
bool writeSheetContactSheet(const std::string& moduleDataFile, const std::string& sheetImage,
                            const std::string& outFile);

}  // namespace morglet::art
