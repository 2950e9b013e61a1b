// The marketing message's reply comes from the makers' server. Whatever it holds, a message that is
// kept has a whole number other than 0 and a text, a link only when it is a web address and a
// picture name only when it is one plain file name.
#include <cmath>

#include "CMN/KPUtil/SafeFileName.h"
#include "CMN/MarketingMessageReply.h"
#include "FuzzRuntime.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  const fuzz::InputRuntime input;
  const auto reply = CMN::readMarketingReply(fuzz::asText(data, size));
  if (!reply) return 0;
  fuzz::check(reply->messageID != 0 && reply->messageID == std::floor(reply->messageID), "a whole number");
  fuzz::check(!reply->message.empty(), "a message has a text");
  fuzz::check(reply->targetURL.empty() || CMN::isWebAddress(reply->targetURL), "a link is a web address");
  fuzz::check(reply->imageFileName.empty() || CMN::KPUtil::isSafeFileName(reply->imageFileName),
              "a picture name is one plain file name");
  return 0;
}
