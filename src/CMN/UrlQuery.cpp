/*
 * Builds query strings from plain name and value pairs, and shortens addresses to host and path.
 */
#include "CMN/UrlQuery.h"

#include "platform/net/Network.h"

namespace CMN {

std::string queryString(const QueryFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    out += out.empty() ? "?" : "&";
    out += platform::network::urlEncode(name) + "=" + platform::network::urlEncode(value);
  }
  return out;
}

std::string hostAndPath(std::string_view url) {
  const auto scheme = url.find("://");
  std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
  // The query goes first, so that a "/", "@" or ":" inside it is not taken for part of the host.
  rest = rest.substr(0, rest.find_first_of("?#"));
  const auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  const std::string_view path = slash == std::string_view::npos ? "" : rest.substr(slash);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // A bracketed IPv6 host has colons of its own, so it is left whole, port included.
  if (const auto colon = authority.rfind(':');
      colon != std::string_view::npos && authority.find(']') == std::string_view::npos)
    authority = authority.substr(0, colon);
  return std::string(authority) + std::string(path);
}

}  // namespace CMN
