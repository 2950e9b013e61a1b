/*
 * Turns a 512-byte archive header block into readable fields and judges whether the block is a
 * usable header. parseHeader cuts the block at fixed offsets and reports no failure, whatever the
 * bytes are; headerProblem then checks magic, version and checksum. It needs the same block again,
 * because the sum is taken over the raw bytes and not over the parsed fields.
 */
#include "CMN/TarHeader.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace CMN::tar {
namespace {

// Ends at the first zero byte, or at the full length when there is none, so a name of exactly 100
// characters is read whole.
std::string textField(const Block& block, std::size_t offset, std::size_t length) {
  const auto* begin = block.data() + offset;
  const auto* end = std::find(begin, begin + length, 0);
  return {begin, end};
}

// Keeps zero bytes, which the magic and version comparisons depend on.
std::string rawField(const Block& block, std::size_t offset, std::size_t length) {
  return {block.data() + offset, block.data() + offset + length};
}

std::uint64_t numberField(const Block& block, std::size_t offset, std::size_t length) {
  return readNumber(block.data() + offset, length);
}

std::string typeName(std::uint8_t flag) {
  switch (flag) {
    case '0':
    case 0:
      return "file";
    case '1':
      return "link";
    case '2':
      return "symlink";
    case '3':
      return "character";
    case '4':
      return "block";
    case '5':
      return "directory";
    case '6':
      return "fifo";
    case '7':
      return "contiguous";
    case 'x':
      return "next file";
    case 'g':
      return "global extended header";
    case 'L':
      return "long name";
    case 'K':
      return "long link name";
    default:
      return "unknown";
  }
}

}  // namespace

std::uint64_t headerSum(const Block& block) {
  const auto sum = [&](std::size_t from, std::size_t to) {
    return std::accumulate(block.begin() + from, block.begin() + to, std::uint64_t{0});
  };
  // The checksum field, bytes 148 to 155, counts as eight spaces: 8 * 32 = 256.
  return 256 + sum(0, 148) + sum(156, 500);
}

// "0000644" followed by a zero byte has used = 7 and gives 4 + 4 * 8 + 6 * 64 = 420. An empty
// field gives 0.
std::uint64_t readNumber(const std::uint8_t* field, std::size_t length) {
  const std::size_t used = std::find(field, field + length, 0) - field;
  std::uint64_t value = 0;
  std::uint64_t power = 1;
  for (std::size_t k = 0; k < used; ++k) {
    const std::uint8_t c = field[used - 1 - k];
    if (c < '0' || c > '9') break;
    value += (c - '0') * power;
    power *= 8;
  }
  return value;
}

TarHeader parseHeader(const Block& block) {
  return {.name = textField(block, 0, 100),
          .mode = textField(block, 100, 8),
          .uid = numberField(block, 108, 8),
          .gid = numberField(block, 116, 8),
          .size = numberField(block, 124, 12),
          .mtime = numberField(block, 136, 12),
          .chksum = numberField(block, 148, 8),
          .type = typeName(block[156]),
          .linkname = textField(block, 157, 100),
          .magic = rawField(block, 257, 6),
          .version = rawField(block, 263, 2),
          .uname = textField(block, 265, 32),
          .gname = textField(block, 297, 32),
          .devmajor = numberField(block, 329, 8),
          .devminor = numberField(block, 337, 8)};
}

std::optional<std::string> headerProblem(const TarHeader& header, const Block& block) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the zero inside "ustar\0"; as a plain C string it would end after five
  // characters and never match the six raw bytes.
  if (header.magic != "ustar "sv && header.magic != "ustar\0"sv)
    return "Invalid header magic " + header.magic;
  if (header.version != "00"sv && header.version != " \0"sv) return "Unknown version " + header.version;
  if (header.chksum != headerSum(block)) return "Failed header checksum";
  return std::nullopt;
}

}  // namespace CMN::tar
