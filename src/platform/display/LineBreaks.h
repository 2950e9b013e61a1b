#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

// The places inside a word, a run of text without blanks, where a row may still break: between two
// characters of Han or kana text (closing punctuation and small kana stay with what comes before
// them, opening punctuation with what follows) and at the word boundaries of Thai. Never before a
// combining mark. Byte offsets, ascending, each strictly inside the word.
std::vector<std::size_t> breaksInsideWord(std::string_view word);

// The word cut at those places.
std::vector<std::string_view> piecesOfWord(std::string_view word);

}  // namespace platform
