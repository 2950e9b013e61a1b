#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace CMN {

// The settings the build was made with (keys, tokens, server and mail addresses), read from the
// resource "build_settings.json". They are secrets: hand them only to the code that sends them, and
// never log them.
//
// `pointer` names a setting as a JSON pointer, such as "/flurryDevelopmentKey" or "/servers/remote".
// None when it is not set, is empty or is not text. Server addresses ("/servers/...") come from the
// run's override when it has that server.
std::optional<std::string> buildSetting(const std::string& pointer);

// A feature switch of the build, such as "/storyPacks": true only when the setting is JSON true.
bool buildSwitch(const std::string& pointer);

// Base addresses that replace the build's for this process, as the members of "servers" ("remote",
// "content", ...): a member given here replaces the build's member whole. Keys and tokens are never
// replaced. An empty object ends the override.
void overrideServerAddresses(nlohmann::json servers);

// Reads a file of server addresses for overrideServerAddresses: a JSON object whose members are the
// known servers, each an http or https address without query or trailing "/", or a list of them.
// None, with the reason in `problem`, when the file cannot be used.
std::optional<nlohmann::json> loadServerAddresses(const std::string& path, std::string& problem);

}  // namespace CMN
