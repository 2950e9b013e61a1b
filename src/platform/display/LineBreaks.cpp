#include "platform/display/LineBreaks.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <mutex>
#include <string>

#include "platform/display/Unicode.h"

namespace platform {
namespace {

using unicode::CodePoint;

constexpr std::u32string_view kClosing =
    U"、。，．：；！？）」』】〕〉》〗〙〟’”｝］｠»…‥・ー々〻ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュ"
    U"ョヮヵヶ"
    U"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ)]}!?,.:;%";
constexpr std::u32string_view kOpening = U"（「『【〔〈《〖〘〝‘“｛［｟«([{";

bool closes(char32_t c) {
  return kClosing.find(c) != std::u32string_view::npos;
}
bool opens(char32_t c) {
  return kOpening.find(c) != std::u32string_view::npos;
}

// The dictionary is read once, on the first Thai text; the lock keeps two threads off one breaker.
class ThaiBreaker {
 public:
  ThaiBreaker() : brk_(th_brk_new(nullptr)) {}
  ~ThaiBreaker() {
    if (brk_) th_brk_delete(brk_);
  }
  ThaiBreaker(const ThaiBreaker&) = delete;
  ThaiBreaker& operator=(const ThaiBreaker&) = delete;

  // Indices into the characters where a new word begins.
  std::vector<int> breaks(const std::wstring& text) {
    std::vector<int> at(text.size() + 1);
    if (!brk_ || text.empty()) return {};
    std::lock_guard lock(mutex_);
    const int found = th_brk_wc_find_breaks(brk_, text.c_str(), at.data(), at.size());
    at.resize(static_cast<std::size_t>(std::max(0, found)));
    return at;
  }

 private:
  ThBrk* brk_;
  std::mutex mutex_;
};

ThaiBreaker& thaiBreaker() {
  static ThaiBreaker breaker;
  return breaker;
}

bool isThai(char32_t c) {
  return unicode::scriptOf(c) == unicode::Script::thai;
}

// Marks the starts of the Thai words inside each run of Thai characters.
void markThaiWords(const std::vector<CodePoint>& cps, std::vector<bool>& mayBreak) {
  for (std::size_t i = 0; i < cps.size();) {
    if (!isThai(cps[i].value)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    std::wstring run;
    while (end < cps.size() && isThai(cps[end].value)) run.push_back(static_cast<wchar_t>(cps[end++].value));
    for (int at : thaiBreaker().breaks(run)) {
      const std::size_t index = i + static_cast<std::size_t>(at);
      if (index > i && index < end) mayBreak[index] = true;
    }
    // Where Thai meets other letters inside one word, the word goes on: no break at the edges.
    i = end;
  }
}

bool ideographicBreak(char32_t before, char32_t after) {
  if (!unicode::isIdeographic(before) && !unicode::isIdeographic(after)) return false;
  return !closes(after) && !opens(before);
}

}  // namespace

std::vector<std::size_t> breaksInsideWord(std::string_view word) {
  const auto cps = unicode::decode(word);
  std::vector<bool> mayBreak(cps.size(), false);
  markThaiWords(cps, mayBreak);
  for (std::size_t i = 1; i < cps.size(); ++i) {
    if (ideographicBreak(cps[i - 1].value, cps[i].value)) mayBreak[i] = true;
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 1; i < cps.size(); ++i) {
    if (mayBreak[i] && !unicode::isCombiningMark(cps[i].value)) out.push_back(cps[i].offset);
  }
  return out;
}

std::vector<std::string_view> piecesOfWord(std::string_view word) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (std::size_t at : breaksInsideWord(word)) {
    pieces.push_back(word.substr(from, at - from));
    from = at;
  }
  pieces.push_back(word.substr(from));
  return pieces;
}

}  // namespace platform
