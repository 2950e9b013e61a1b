#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::unicode {

struct CodePoint {
  char32_t value = 0;
  std::size_t offset = 0, length = 0;  // its bytes in the UTF-8 text
};

// A byte that starts no valid sequence stands for itself as U+FFFD, so every byte belongs to one
// code point and offsets always cut the text between characters.
std::vector<CodePoint> decode(std::string_view utf8);

// The scripts the app's texts are written in; common covers digits, punctuation and blanks, which
// take the script of the text around them.
enum class Script { common, latin, greek, cyrillic, devanagari, thai, han, hangul };
Script scriptOf(char32_t c);
// The ISO 15924 tag the shaper wants, "Zyyy" for common.
const char* scriptTag(Script script);

// A mark drawn on the character before it (Devanagari vowel signs and virama, Thai vowels and tones,
// Latin accents), or a joiner or variation selector: never the start of a cluster.
bool isCombiningMark(char32_t c);
// Characters a font need not have: they change how others draw and show nothing themselves.
bool isDefaultIgnorable(char32_t c);
// Han and kana, and the full-width punctuation written with them: text without spaces between words.
bool isIdeographic(char32_t c);

}  // namespace platform::unicode
