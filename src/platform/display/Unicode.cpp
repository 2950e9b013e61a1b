/*
 * Splits UTF-8 text into code points and answers questions about single code points by testing
 * them against fixed ranges. decode walks the bytes once: the lead byte gives a length, and
 * decodeAt checks and joins the bytes of that length. The classifying functions keep no state and
 * take values as decode yields them. scriptOf is the base for two others: scriptTag names its
 * result for the shaper, and isIdeographic widens its han class with punctuation.
 */
#include "platform/display/Unicode.h"

namespace platform::unicode {
namespace {

bool in(char32_t c, char32_t from, char32_t to) {
  return c >= from && c <= to;
}

// The length of the sequence a lead byte starts, 0 for a byte that cannot start one.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms, which is why decodeAt
  // tests just lengths 3 and 4 for those. Leads above 0xF4 would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The caller makes sure that `length` is 1 to 4 and that the bytes lie inside `s`. E0 B8 81 gives
// 0, then 0x38, then 0xE01.
char32_t decodeAt(std::string_view s, std::size_t at, std::size_t length) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<unsigned char>(s[at]) & kLeadMask[length];
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(s[at + i]);
    if ((byte & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte & 0x3F);
  }
  const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
  if (overlong || c > 0x10FFFF || in(c, 0xD800, 0xDFFF)) return 0xFFFD;
  return c;
}

}  // namespace

std::vector<CodePoint> decode(std::string_view utf8) {
  std::vector<CodePoint> out;
  // No code point takes less than one byte, so the vector never grows during the loop.
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::size_t length = sequenceLength(static_cast<unsigned char>(utf8[at]));
    char32_t c = 0xFFFD;
    if (length == 0 || at + length > utf8.size()) {
      length = 1;
    } else {
      c = decodeAt(utf8, at, length);
      // Only the lead byte of a failed sequence is given up, so a good character after it
      // survives: E0 41 42 gives U+FFFD, A, B.
      if (c == 0xFFFD && length > 1) length = 1;
    }
    out.push_back({c, at, length});
    at += length;
  }
  return out;
}

Script scriptOf(char32_t c) {
  if (in(c, 'A', 'Z') || in(c, 'a', 'z') || in(c, 0xC0, 0x24F) || in(c, 0x1E00, 0x1EFF)) {
    // The multiplication and division signs lie among the accented letters but belong to no
    // script.
    return c == 0xD7 || c == 0xF7 ? Script::common : Script::latin;
  }
  if (in(c, 0x370, 0x3FF)) return Script::greek;
  if (in(c, 0x400, 0x52F)) return Script::cyrillic;
  if (in(c, 0x900, 0x97F) || in(c, 0xA8E0, 0xA8FF) || in(c, 0x1CD0, 0x1CFF)) return Script::devanagari;
  if (in(c, 0xE00, 0xE7F)) return Script::thai;
  if (in(c, 0x1100, 0x11FF) || in(c, 0x3130, 0x318F) || in(c, 0xAC00, 0xD7AF)) return Script::hangul;
  // Kana and Han share one shaper and one set of font features, so one run carries both.
  if (in(c, 0x3040, 0x30FF) || in(c, 0x31F0, 0x31FF) || in(c, 0x2E80, 0x2FDF) || in(c, 0x3400, 0x4DBF) ||
      in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) || in(c, 0xFF66, 0xFF9F) || in(c, 0x20000, 0x3FFFF))
    return Script::han;
  return Script::common;
}

const char* scriptTag(Script script) {
  switch (script) {
    case Script::latin:
      return "Latn";
    case Script::greek:
      return "Grek";
    case Script::cyrillic:
      return "Cyrl";
    case Script::devanagari:
      return "Deva";
    case Script::thai:
      return "Thai";
    case Script::han:
      return "Hani";
    case Script::hangul:
      return "Hang";
    case Script::common:
      break;
  }
  return "Zyyy";
}

bool isCombiningMark(char32_t c) {
  return in(c, 0x300, 0x36F) || in(c, 0x900, 0x903) || in(c, 0x93A, 0x93C) || in(c, 0x93E, 0x94F) ||
         in(c, 0x951, 0x957) || in(c, 0x962, 0x963) || c == 0xE31 || in(c, 0xE34, 0xE3A) ||
         in(c, 0xE47, 0xE4E) || in(c, 0x3099, 0x309A) || in(c, 0x200C, 0x200D) || in(c, 0xFE00, 0xFE0F);
}

bool isDefaultIgnorable(char32_t c) {
  return in(c, 0x200B, 0x200D) || c == 0x2060 || in(c, 0xFE00, 0xFE0F) || c == 0xFEFF;
}

bool isIdeographic(char32_t c) {
  // Both added ranges are common to scriptOf. The second stops at 0xFF65 because half-width kana
  // from 0xFF66 on already count as han.
  return scriptOf(c) == Script::han || in(c, 0x3000, 0x303F) || in(c, 0xFF00, 0xFF65);
}

}  // namespace platform::unicode
