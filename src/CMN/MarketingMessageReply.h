#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace CMN {

// A message the makers' server offers, in the form the box can show: a number, a text, and, each
// only when the server gave a usable one, a link and a picture's file name.
struct MarketingReply {
  double messageID = 0;
  std::string message;
  std::string targetURL;      // an http or https address; empty: no link
  std::string imageFileName;  // one plain file name; empty: no picture
};

// Reads the server's answer to the marketing message request. None, with a line saying why, when
// there is nothing to show: not JSON, no success, number 0, a number that is missing or not a whole
// number, no text, or a picture name that is not one plain file name. A link that is not an http or
// https address is dropped with an error line; the message keeps its text.
std::optional<MarketingReply> readMarketingReply(std::string_view text);

// "http://" or "https://" (any case), a host, and no blank or control character.
bool isWebAddress(std::string_view url);

}  // namespace CMN
