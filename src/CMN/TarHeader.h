#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// One 512-byte header block of a ustar or GNU tar archive.
namespace CMN::tar {

inline constexpr std::size_t kBlockSize = 512;
using Block = std::array<std::uint8_t, kBlockSize>;

struct TarHeader {
  std::string name;
  std::string mode;
  std::uint64_t uid = 0;
  std::uint64_t gid = 0;
  std::uint64_t size = 0;
  std::uint64_t mtime = 0;
  std::uint64_t chksum = 0;
  std::string type;
  std::string linkname;
  std::string magic;    // the raw 6 bytes
  std::string version;  // the raw 2 bytes
  std::string uname;
  std::string gname;
  std::uint64_t devmajor = 0;
  std::uint64_t devminor = 0;
};

// 256 plus the bytes of the block outside the checksum field and the last 12 bytes: what a block of
// zeros sums to is 256.
std::uint64_t headerSum(const Block& block);

// Digits read from the field's last character backwards, each a power of 8 higher; the first other
// character ends the reading, so a field ending in a space reads as 0.
std::uint64_t readNumber(const std::uint8_t* field, std::size_t length);

TarHeader parseHeader(const Block& block);

// Why nothing after this header can be trusted (magic, version or checksum), or none.
std::optional<std::string> headerProblem(const TarHeader& header, const Block& block);

}  // namespace CMN::tar
