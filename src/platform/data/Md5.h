#pragma once
#include <optional>
#include <string>

namespace platform {

// The MD5 digest of a file's bytes as 32 lower-case hexadecimal digits; none when it cannot be read.
std::optional<std::string> md5OfFile(const std::string& path);

}  // namespace platform
