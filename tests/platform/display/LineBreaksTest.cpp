#include "platform/display/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

std::vector<std::string> pieces(const std::string& word) {
  std::vector<std::string> out;
  for (auto piece : piecesOfWord(word)) out.emplace_back(piece);
  return out;
}

using Pieces = std::vector<std::string>;

TEST(LineBreaks, WordsArePiecedWhereTheirScriptAllowsARowToBreak) {
  const struct {
    const char* word;
    Pieces expected;
  } cases[] = {
      // Latin, Cyrillic, Devanagari and Hangul break only at blanks, which a word has none of.
      {"Morglet", {"Morglet"}},
      {"Разработчик", {"Разработчик"}},
      {"नमस्ते", {"नमस्ते"}},
      {"종료하시겠어요", {"종료하시겠어요"}},
      // Han and kana between any two characters...
      {"确定要退出", {"确", "定", "要", "退", "出"}},
      // ...but closing punctuation, small kana and the long vowel mark stay with what precedes
      // them, opening punctuation with what follows.
      {"吗？（可在", {"吗？", "（可", "在"}},
      {"キッズロード", {"キッ", "ズ", "ロー", "ド"}},
      {"網頁載入中，請稍候……", {"網", "頁", "載", "入", "中，", "請", "稍", "候……"}},
      // A Latin word inside Chinese is kept whole.
      {"離開App嗎", {"離", "開", "App", "嗎"}},
      // Thai at its word boundaries, never between a letter and its marks.
      {"คุณแน่ใจหรือไม่", {"คุณ", "แน่ใจ", "หรือ", "ไม่"}},
      {"ล็อกสำหรับเด็ก", {"ล็อก", "สำหรับ", "เด็ก"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces(c.word), c.expected) << c.word;
}

TEST(LineBreaks, BrokenUtf8NeverCutsInsideACharacter) {
  const std::string word = "中\xE6\x96文\xFF";
  std::string joined;
  for (const auto& p : pieces(word)) {
    EXPECT_FALSE(p.empty());
    joined += p;
  }
  EXPECT_EQ(joined, word);
}

}  // namespace
