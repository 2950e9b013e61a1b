/*
 * Checks splitString against a table of texts, separators and the pieces each must give.
 */
#include "CMN/KPUtil/SplitString.h"

#include <gtest/gtest.h>

namespace {

using CMN::KPUtil::splitString;
using Pieces = std::vector<std::string>;

struct SplitCase {
  std::string text;
  std::string separator;
  Pieces pieces;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of SplitCase; it
// makes a failing case readable.
void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << '"' << c.text << "\" split at \"" << c.separator << '"';
}

class SplitStringTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringTest, KeepsEveryPieceButALeadingEmptyOneAndNoneAfterATrailingSeparator) {
  EXPECT_EQ(splitString(GetParam().text, GetParam().separator), GetParam().pieces);
}

// Only one leading empty piece is dropped, so ",,a" still gives "" and "a". An empty separator
// returns the text whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitStringTest,
    ::testing::Values(SplitCase{"a,b,c", ",", {"a", "b", "c"}}, SplitCase{"a,b,", ",", {"a", "b"}},
                      SplitCase{",a", ",", {"a"}}, SplitCase{"a,,b", ",", {"a", "", "b"}},
                      SplitCase{",,a", ",", {"", "a"}}, SplitCase{"", ",", {}},
                      SplitCase{"abc", ",", {"abc"}}, SplitCase{",", ",", {}},
                      SplitCase{"x=y=z", "=", {"x", "y", "z"}}, SplitCase{"a::b::", "::", {"a", "b"}},
                      SplitCase{"a?b&c", "&", {"a?b", "c"}}, SplitCase{"abc", "", {"abc"}}));

}  // namespace
