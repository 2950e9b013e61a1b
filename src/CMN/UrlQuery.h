#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CMN {

// Query fields in the order they are sent, names and values as plain text.
using QueryFields = std::vector<std::pair<std::string, std::string>>;

// "?name=value&name=value": every name and value percent-encoded exactly once (letters, digits and
// "-._~" stay), so a server that decodes standard percent-encoding reads back the plain text.
// Empty for no fields.
std::string queryString(const QueryFields& fields);

// "host/path" of an address, without scheme, port, query or fragment: what a log line may show of
// an address whose query or credentials may carry identities or keys.
std::string hostAndPath(std::string_view url);

}  // namespace CMN
