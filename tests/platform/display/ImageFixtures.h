/*
 * Builds PNG files in memory byte by byte, so that tests need neither picture files nor an
 * encoder. Both builders write the signature and then append chunks through putChunk, which adds
 * the big-endian length and the checksum. One gives a complete picture, the other a header without
 * pixels.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::testing {

inline void putBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFF;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= data[i];
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0u - (c & 1)));
  }
  return ~c;
}

inline void putChunk(std::vector<std::uint8_t>& out, const char* type,
                     const std::vector<std::uint8_t>& data) {
  putBE32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBE32(out, crc32(out.data() + start, out.size() - start));
}

// A real, decodable grey PNG of w x h pixels, its pixels stored uncompressed.
inline std::vector<std::uint8_t> pngBytes(int w, int h) {
  std::vector<std::uint8_t> raw;
  for (int row = 0; row < h; ++row) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), static_cast<std::size_t>(w), 0x80);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  // A stored block has a 16-bit length, so 70,000 raw bytes become blocks of 65,535 and 4,465. The
  // test for at == 0 still writes one block when there are no rows.
  for (std::size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
    const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(65535, raw.size() - at));
    // Only the last block carries the final flag; a decoder stops there.
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.insert(z.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                       static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  // Adler-32 of the raw bytes, which ends the zlib stream, high byte first, unlike the block
  // lengths above.
  std::uint32_t a = 1, b = 0;
  for (auto byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBE32(z, b << 16 | a);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  putBE32(ihdr, static_cast<std::uint32_t>(w));
  putBE32(ihdr, static_cast<std::uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit grey, deflate, no filter, no interlace
  putChunk(png, "IHDR", ihdr);
  putChunk(png, "IDAT", z);
  putChunk(png, "IEND", {});
  return png;
}

// A PNG that claims w x h pixels in its header and holds no picture: a file of some fifty bytes.
inline std::vector<std::uint8_t> pngHeader(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  putBE32(ihdr, w);
  putBE32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  putChunk(png, "IHDR", ihdr);
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace platform::testing
