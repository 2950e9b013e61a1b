/*
 * Turns the text of a server answer into a MarketingReply, or into nothing when a required part is
 * bad. The success flag, the number, the text and the picture name are checked in that order, and
 * the first failure logs its reason and ends the reading. The link comes last and is forgiving:
 * linkOf() empties a bad one and the reply survives. The field readers do not convert, so a field
 * of another JSON type counts as absent.
 */
#include "CMN/MarketingMessageReply.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SafeFileName.h"
#include "platform/json/Json.h"

namespace CMN {
namespace {

namespace KPUtil = CMN::KPUtil;
using platform::json::Value;

std::string textField(const Value& reply, const char* name) {
  const auto it = reply.find(name);
  return it != reply.end() && it->is_string() ? it->get<std::string>() : "";
}

std::optional<double> wholeNumberField(const Value& reply, const char* name) {
  const auto it = reply.find(name);
  if (it == reply.end() || !it->is_number()) return std::nullopt;
  const double number = it->get<double>();
  // Infinity equals its own floor, so finiteness needs its own test. 7.0 passes, 7.5 does not.
  if (!std::isfinite(number) || number != std::floor(number)) return std::nullopt;
  return number;
}

// The server marks "no link" with an empty text or a single blank.
std::string linkOf(const std::string& url) {
  if (url.empty() || url == " ") return "";
  if (isWebAddress(url)) return url;
  // JSON encoding escapes control characters, so an odd address stays on one log line.
  KPUtil::logError("MarketingMessage - dropped a link that is not an http or https address: " +
                   platform::json::encode(Value(url)));
  return "";
}

// The prefix must be in lower case, because only the text's characters are folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

bool isWebAddress(std::string_view url) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() == rest || url[rest] == '/') return false;
  // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed, and count as
  // control characters.
  return std::ranges::none_of(url, [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

std::optional<MarketingReply> readMarketingReply(std::string_view text) {
  const auto reply = platform::json::decode(text);
  // The object test must come before value(), which throws on other JSON types.
  if (!reply || !reply->is_object() || reply->value("success", Value(false)) != Value(true)) {
    KPUtil::logDebug("MarketingMessage - JSON response is false");
    return std::nullopt;
  }
  const auto id = wholeNumberField(*reply, "messageID");
  if (id && *id == 0) {
    KPUtil::logDebug("MarketingMessage - msgID is 0, don't show message");
    return std::nullopt;
  }
  if (!id) {
    KPUtil::logError("MarketingMessage - messageID is missing or not a whole number, don't show message");
    return std::nullopt;
  }
  MarketingReply out{.messageID = *id, .message = textField(*reply, "message")};
  if (out.message.empty()) {
    KPUtil::logError("MarketingMessage - the message has no text, don't show message");
    return std::nullopt;
  }
  out.imageFileName = textField(*reply, "imageFileURL");
  // Unlike a bad link, a bad picture name costs the whole message.
  if (!out.imageFileName.empty() && !KPUtil::isSafeFileName(out.imageFileName)) {
    KPUtil::logError("MarketingMessage - refused an image file name that is not one plain file name: " +
                     platform::json::encode(Value(out.imageFileName)));
    return std::nullopt;
  }
  out.targetURL = linkOf(textField(*reply, "targetURL"));
  return out;
}

}  // namespace CMN
