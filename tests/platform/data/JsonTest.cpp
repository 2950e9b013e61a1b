/*
 * Checks that decoding reports bad text as nullopt instead of throwing, that encoding copes with
 * bytes that are not UTF-8, and how numbers are written as text.
 */
#include "platform/data/Json.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

std::string nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// The last text is well formed but 100000 arrays deep, and is refused for its depth; a depth of
// 100 is accepted.
TEST(Json, BadTextDecodesToNoneWithoutThrowing) {
  for (const std::string& text :
       {std::string(""), std::string("{"), std::string("[1,]"), std::string("nul"),
        std::string("{\"a\":1} x"), std::string("'a'"), std::string("{\"a\" 1}"), std::string("\"\xFF\""),
        std::string("[1, 2"), std::string(100000, '['), nested(100000)}) {
    EXPECT_EQ(json::decode(text), std::nullopt) << text.substr(0, 20);
  }
  EXPECT_NE(json::decode(nested(100)), std::nullopt);
}

TEST(Json, NumbersAndTextsStayDistinct) {
  const auto value = json::decode(R"({"n": 1, "s": "1", "f": 1.5, "b": true, "z": null})");
  ASSERT_TRUE(value);
  EXPECT_TRUE((*value)["n"].is_number());
  EXPECT_TRUE((*value)["s"].is_string());
  EXPECT_NE((*value)["n"], (*value)["s"]);
  EXPECT_EQ((*value)["f"], 1.5);
  EXPECT_EQ(json::decode(json::encode(*value)), value);
}

TEST(Json, EncodeNeverThrowsOnTextThatIsNotUtf8) {
  const json::Value value = {{"bad", std::string("a\xFF")}};
  const std::string text = json::encode(value);
  // The encoded text must decode again, so the bad byte cannot be passed through as it is.
  EXPECT_TRUE(json::decode(text));
}

// 0.1 + 0.2 is slightly more than 0.3 as a double, and rounding to 14 digits removes the excess.
// 1e15 needs 16 digits written out, so it changes to an exponent.
TEST(Json, NumberToTextUsesAtMostFourteenSignificantDigits) {
  struct Case {
    double number;
    const char* text;
  };
  for (const Case& c : {Case{5, "5"}, Case{1.02, "1.02"}, Case{0.1 + 0.2, "0.3"},
                        Case{1.0 / 3, "0.33333333333333"}, Case{1767225600, "1767225600"}, Case{-2.5, "-2.5"},
                        Case{0, "0"}, Case{100, "100"}, Case{1e15, "1e+15"}, Case{0.00001, "1e-05"}}) {
    EXPECT_EQ(json::numberToText(c.number), c.text) << c.text;
  }
}

}  // namespace
