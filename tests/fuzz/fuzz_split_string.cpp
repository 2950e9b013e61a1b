// splitString reads every table file and every list the app keeps as text. The first byte says how
// many of the following bytes are the separator (0 to 7, so an empty separator is tried too); the
// rest is the text.
#include <algorithm>
#include <string>
#include <vector>

#include "CMN/KPUtil/SplitString.h"
#include "FuzzSupport.h"

namespace {

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += separator;
    text += pieces[i];
  }
  return text;
}

// Splitting loses only a separator at the very start and one at the very end.
bool rebuildsText(const std::vector<std::string>& pieces, std::string_view text, std::string_view separator) {
  const bool leading = text.starts_with(separator);
  const std::string body = std::string(leading ? separator : "") + joined(pieces, separator);
  return text == body || text == body + std::string(separator);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest = fuzz::asText(data + 1, size - 1);
  const std::string_view separator = rest.substr(0, std::min<std::size_t>(data[0] % 8, rest.size()));
  const std::string_view text = rest.substr(separator.size());
  const auto pieces = CMN::KPUtil::splitString(text, separator);
  if (separator.empty()) {
    fuzz::check(
        pieces == (text.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(text)}),
        "without a separator the whole text is one piece");
    return 0;
  }
  for (const auto& piece : pieces) {
    fuzz::check(piece.find(separator) == std::string::npos, "no piece holds the separator");
  }
  fuzz::check(rebuildsText(pieces, text, separator), "the pieces joined by the separator give the text back");
  return 0;
}
