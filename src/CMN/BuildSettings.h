#pragma once
#include <optional>
#include <string>

namespace CMN {

// The settings the build was made with (keys, tokens, server and mail addresses), read from the
// resource "build_settings.json". They are secrets: hand them only to the code that sends them, and
// never log them.
//
// `pointer` names a setting as a JSON pointer, such as "/flurryDevelopmentKey" or "/servers/remote".
// None when it is not set, is empty or is not text.
std::optional<std::string> buildSetting(const std::string& pointer);

}  // namespace CMN
