#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace platform::files {

// How careful a read must be with what it finds at a path that other programs may have changed.
struct ReadLimits {
  bool followLinks = true;
  std::optional<std::size_t> maxBytes;  // none: any size
};

// What a careful read found: the text, or why what is at the path cannot be read. Neither: nothing is
// there.
struct FileRead {
  std::optional<std::string> text;
  std::string problem;
  bool missing() const { return !text && problem.empty(); }
};

// Reads only a regular file, and never waits: a FIFO, a device or a folder is a problem, not a hang.
FileRead readRegular(const std::string& path, const ReadLimits& limits = {});

}  // namespace platform::files
