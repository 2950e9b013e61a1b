#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Tar archives built by the tests themselves, with exactly the entries they are given, hostile or not
// (zip archives: ZipFixture.h).
namespace support {

// One ustar entry: a header block, then the data padded to whole blocks.
struct TarEntry {
  std::string name;
  std::string content;
  char type = '0';
  std::string linkname;
  std::string sizeField;  // replaces the size's digits when set
  int checksumError = 0;  // added to the stored checksum
  std::string magic = std::string("ustar\0", 6);
  std::string version = "00";
};

inline std::string octal(std::uint64_t value, std::size_t width) {
  std::string digits(width - 1, '0');
  for (std::size_t i = width - 1; i-- > 0 && value;) {
    digits[i] = char('0' + value % 8);
    value /= 8;
  }
  return digits;
}

inline std::string tarHeader(const TarEntry& e) {
  std::string block(512, '\0');
  const auto put = [&](std::size_t offset, const std::string& text, std::size_t length) {
    std::memcpy(block.data() + offset, text.data(), std::min(text.size(), length));
  };
  put(0, e.name, 100);
  put(100, "0000644", 8);
  put(108, "0000000", 8);
  put(116, "0000000", 8);
  put(124, e.sizeField.empty() ? octal(e.content.size(), 12) : e.sizeField, 12);
  put(136, "00000000000", 12);
  put(148, "        ", 8);
  block[156] = e.type;
  put(157, e.linkname, 100);
  put(257, e.magic, 6);
  put(263, e.version, 2);
  unsigned sum = 0;
  for (std::size_t i = 0; i < 500; ++i) sum += std::uint8_t(block[i]);
  put(148, octal(sum + e.checksumError, 7) + '\0', 7);
  return block;
}

inline std::string tarBytes(const std::vector<TarEntry>& entries, std::size_t zeroBlocksAtEnd = 2) {
  std::string out;
  for (const TarEntry& e : entries) {
    out += tarHeader(e);
    out += e.content;
    out.append((512 - e.content.size() % 512) % 512, '\0');
  }
  out.append(512 * zeroBlocksAtEnd, '\0');
  return out;
}

inline bool writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return bool(out);
}

}  // namespace support

#include <filesystem>
#include <map>

namespace support {

// Every entry under the folder, with a file's bytes or a link's target, so that a test can tell that
// nothing in it changed.
inline std::map<std::string, std::string> folderSnapshot(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string name = fs::relative(it->path(), folder, ec).string();
    if (it->is_symlink(ec)) {
      out[name] = "-> " + fs::read_symlink(it->path(), ec).string();
    } else if (it->is_regular_file(ec)) {
      std::ifstream in(it->path(), std::ios::binary);
      out[name] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      out[name] = "<folder>";
    }
  }
  return out;
}

}  // namespace support
