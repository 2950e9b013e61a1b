/*
 * Checks which version strings parseOSVersion reads as a number and which it refuses with nullopt.
 */
#include "app/OSVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(OSVersionTest, ReadsDigitsOneCharacterAndDigits) {
  struct Case {
    const char* version;
    std::optional<double> parsed;
  };
  // Anything after the second number is ignored, so 10.3.1 gives 10.3; a separator other than a
  // dot is refused.
  for (const Case& c : {Case{"4.4.2", 4.4}, Case{"10.3.1", 10.3}, Case{"5.1.1", 5.1}, Case{"7", 7},
                        Case{"8.", 8}, Case{"4-4", std::nullopt}, Case{"", std::nullopt},
                        Case{"beta", std::nullopt}, Case{"4a", std::nullopt}, Case{".5", 0.5}}) {
    EXPECT_EQ(app::parseOSVersion(c.version), c.parsed) << '"' << c.version << '"';
  }
}

}  // namespace
