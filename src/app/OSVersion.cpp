/*
 * Finds the leading version prefix with two digit scans and parses it as a number.
 */
#include "app/OSVersion.h"

#include <cctype>

#include "CMN/KPUtil/Numbers.h"

namespace app {

namespace {

std::size_t skipDigits(const std::string& text, std::size_t at) {
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

}  // namespace

std::optional<double> parseOSVersion(const std::string& platformVersion) {
  std::size_t end = skipDigits(platformVersion, 0);
  // For "10.3.1" the end moves from 2 to 4; the check keeps the second scan within the text.
  if (end < platformVersion.size()) end = skipDigits(platformVersion, end + 1);
  return CMN::KPUtil::parseNumber(platformVersion.substr(0, end));
}

}  // namespace app
