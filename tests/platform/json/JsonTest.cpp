/*
 * Checks that JSON is decoded and encoded without throwing, and that numbers keep their kind,
 * their range and their short text form. Decoding gives an optional, which is empty for bad text.
 * A decoded value then goes through one of the checked readers with a lower and an upper bound,
 * and these too answer with an empty optional when it does not fit.
 */
#include "platform/json/Json.h"
#include "platform/json/JsonNumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using namespace platform;

namespace {

// Well-formed at any depth: 2 gives "[[]]".
std::string nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(Json, BadTextDecodesToNoneWithoutThrowing) {
  for (const std::string& text :
       {std::string(""), std::string("{"), std::string("[1,]"), std::string("nul"),
        std::string("{\"a\":1} x"), std::string("'a'"), std::string("{\"a\" 1}"), std::string("\"\xFF\""),
        std::string("[1, 2"), std::string(100000, '['), nested(100000)}) {
    EXPECT_EQ(json::decode(text), std::nullopt) << text.substr(0, 20);
  }
  // Depth alone makes the difference here: the same form 100000 levels deep is refused above.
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
  // The byte FF cannot occur in UTF-8. What stands in its place is left open; the result only has
  // to be readable JSON.
  EXPECT_TRUE(json::decode(text));
}

TEST(Json, NumberToTextUsesAtMostFourteenSignificantDigits) {
  struct Case {
    double number;
    const char* text;
  };
  for (const Case& c : {Case{5, "5"}, Case{1.02, "1.02"}, Case{0.1 + 0.2, "0.3"},
                        Case{1.0 / 3, "0.33333333333333"}, Case{1767225600, "1767225600"}, Case{-2.5, "-2.5"},
                        Case{0, "0"}, Case{100, "100"}, Case{1e15, "1e+15"}, Case{0.00001, "1e-05"}}) {
    // 0.1 + 0.2 is slightly more than 0.3 as a double, which fourteen digits round away. 1e15
    // would need sixteen digits written out, so it takes an exponent.
    EXPECT_EQ(json::numberToText(c.number), c.text) << c.text;
  }
}

// Each number is read from JSON text, as outside data arrives.
TEST(Json, CheckedNumbersRefuseWhatTheirRangeDoesNotHold) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> whole;  // in [-5, 99999999999999]
    std::optional<double> real;         // in [-5, 1e14]
  };
  const std::optional<std::int64_t> noWhole;
  const std::optional<double> noReal;
  for (const Case& c :
       {Case{"7", 7, 7.0}, Case{"-5", -5, -5.0}, Case{"99999999999999", 99999999999999, 99999999999999.0},
        Case{"7.0", 7, 7.0}, Case{"2.5", noWhole, 2.5}, Case{"-6", noWhole, noReal},
        Case{"2147483648", 2147483648, 2147483648.0}, Case{"-2147483649", noWhole, noReal},
        Case{"100000000000000", noWhole, 1e14}, Case{"18446744073709551615", noWhole, noReal},
        Case{"-9223372036854775808", noWhole, noReal}, Case{"1e308", noWhole, noReal},
        Case{"-1e308", noWhole, noReal}, Case{"9.3e18", noWhole, noReal}, Case{"\"7\"", noWhole, noReal},
        Case{"true", noWhole, noReal}, Case{"null", noWhole, noReal}}) {
    const auto value = json::decode(c.text);
    ASSERT_TRUE(value) << c.text;
    // Both bounds belong to the range. "7.0" counts as whole, "2.5" does not. 18446744073709551615
    // would turn into -1 if it was cast to a signed 64-bit number, and -1 lies inside this range,
    // so it has to be refused before any cast.
    EXPECT_EQ(json::checkedWholeNumber(*value, -5, 99999999999999), c.whole) << c.text;
    EXPECT_EQ(json::checkedNumber(*value, -5, 1e14), c.real) << c.text;
  }
}

TEST(Json, CheckedWholeNumbersNeverCastBeyondTheirType) {
  constexpr auto kLeast = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMost = std::numeric_limits<std::int64_t>::max();
  // 9223372036854775808.0 is one more than kMost. As a double kMost rounds up to that same value,
  // so a plain comparison of doubles would let it through to a cast that is undefined.
  for (const char* text : {"9.3e18", "-9.3e18", "9223372036854775808.0", "1e308"}) {
    EXPECT_EQ(json::checkedWholeNumber(*json::decode(text), kLeast, kMost), std::nullopt) << text;
  }
  EXPECT_EQ(json::checkedWholeNumber(*json::decode("9223372036854775807"), kLeast, kMost), kMost);
}

}  // namespace
