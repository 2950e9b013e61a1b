#pragma once

#include <stdexcept>
#include <string>

namespace morglet::voice {

// Every failure of the asset tools ends the build step with one readable line.
struct ToolError : std::runtime_error {
  explicit ToolError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace morglet::voice
