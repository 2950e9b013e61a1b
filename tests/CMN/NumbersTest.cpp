/*
 * Checks the number helpers on fixed inputs and compares doubles exactly, so a result that is
 * merely close fails.
 */
#include "CMN/KPUtil/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace KPUtil = CMN::KPUtil;

TEST(NumbersTest, RoundFormatsTheStoredDoubleSoHalvesGoToTheEvenNeighbour) {
  struct Case {
    double number;
    int places;
    double expected;
  };
  // 1.005 is stored just below its decimal value, so two places give 1 and not 1.01. A negative
  // count of places leaves 12 as it is.
  for (const Case& c : {Case{7.6, 0, 8}, Case{2.5, 0, 2}, Case{3.5, 0, 4}, Case{1.005, 2, 1},
                        Case{-2.5, 0, -2}, Case{1.23456, 3, 1.235}, Case{12, -1, 12}}) {
    EXPECT_EQ(KPUtil::round(c.number, c.places), c.expected) << c.number << " to " << c.places << " places";
  }
}

TEST(NumbersTest, BoundNumberAndSignOf) {
  EXPECT_EQ(KPUtil::boundNumber(15, 0, 10), 10);
  EXPECT_EQ(KPUtil::boundNumber(-3, 0, 10), 0);
  EXPECT_EQ(KPUtil::boundNumber(4, 0, 10), 4);
  // Zero counts as positive here, giving 1 rather than 0.
  EXPECT_EQ(KPUtil::signOf(0), 1);
  EXPECT_EQ(KPUtil::signOf(3), 1);
  EXPECT_EQ(KPUtil::signOf(-0.1), -1);
}

TEST(NumbersTest, NumberTextHasAtMostFourteenSignificantDigitsAndNoTrailingZeros) {
  EXPECT_EQ(KPUtil::numberText(5), "5");
  EXPECT_EQ(KPUtil::numberText(1.02), "1.02");
  EXPECT_EQ(KPUtil::numberText(1.0 / 3), "0.33333333333333");
  EXPECT_EQ(KPUtil::numberText(1767225600), "1767225600");
  EXPECT_EQ(KPUtil::numberText(-0.5), "-0.5");
}

TEST(NumbersTest, ParseNumberReadsDecimalsAndRefusesEverythingElse) {
  EXPECT_EQ(KPUtil::parseNumber("7"), 7);
  EXPECT_EQ(KPUtil::parseNumber(" 4.5 "), 4.5);
  EXPECT_EQ(KPUtil::parseNumber("-3"), -3);
  EXPECT_EQ(KPUtil::parseNumber("+2"), 2);
  EXPECT_EQ(KPUtil::parseNumber("4."), 4);
  EXPECT_EQ(KPUtil::parseNumber("1e3"), 1000);
  // A refusal is nullopt and not 0, so bad text can be told from a real zero. 1e999 is refused
  // although its form is valid, because it overflows a double.
  for (const char* bad : {"", " ", "abc", "4-4", "1,5", "inf", "nan", "1e999", "0x10", "--1", "."}) {
    EXPECT_EQ(KPUtil::parseNumber(bad), std::nullopt) << '"' << bad << '"';
  }
}

}  // namespace
