/*
 * Hashes a file in 64 KiB pieces, so memory use does not grow with its size; a failure to open,
 * read or hash gives no value.
 */
#include "platform/data/Md5.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "platform/system/FileSystem.h"

namespace platform {
namespace {

struct ContextDeleter {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// High nibble first, and always two digits a byte: 0x0f gives "0f".
std::string toHex(const unsigned char* bytes, unsigned int size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

}  // namespace

std::optional<std::string> md5OfFile(const std::string& path) {
  // On Unix a folder can open as a stream, so it is ruled out first.
  if (files::isFolder(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> ctx(EVP_MD_CTX_new());
  if (!in || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
  char chunk[1 << 16];
  // The last read falls short and fails, yet gcount() still holds its bytes: 70000 bytes come as
  // 65536 and then 4464.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    if (EVP_DigestUpdate(ctx.get(), chunk, static_cast<size_t>(in.gcount())) != 1) return std::nullopt;
  }
  // End of file ends the loop as well; bad() tells a read error from it.
  if (in.bad()) return std::nullopt;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) return std::nullopt;
  return toHex(digest, size);
}

}  // namespace platform
