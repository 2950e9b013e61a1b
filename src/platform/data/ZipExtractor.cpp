#include "platform/data/ZipExtractor.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/system/FileSystem.h"

namespace platform::zip {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

ZipReport failed(std::string failure) {
  return {{.isError = true, .response = {}}, std::move(failure)};
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// Every entry is checked before anything is written, so a hostile archive leaves no trace.
bool readSafeNames(zip_t* archive, std::vector<std::string>& names) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name || !isSafeEntryName(name) || isSymbolicLink(archive, static_cast<zip_uint64_t>(i)))
      return false;
    names.emplace_back(name);
  }
  return true;
}

// What the entries say they unpack to; none when an entry cannot say.
std::optional<std::uint64_t> declaredSize(zip_t* archive, std::size_t count) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
    if (stat.size > UINT64_MAX - total) return UINT64_MAX;
    total += stat.size;
  }
  return total;
}

// libzip unpacks an entry to its end whatever size the archive gives it, so the bytes are counted
// here, against what is left of the archive's allowance.
bool copyEntry(zip_file_t* entry, std::FILE* out, std::uint64_t& allowance) {
  char chunk[1 << 16];
  zip_int64_t n = 0;
  while ((n = zip_fread(entry, chunk, sizeof chunk)) > 0) {
    const auto size = static_cast<std::uint64_t>(n);
    if (size > allowance) return false;
    allowance -= size;
    if (std::fwrite(chunk, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) return false;
  }
  return n == 0;
}

// Writes beside the target and renames, so a damaged entry never replaces a good file.
bool writeFile(zip_t* archive, zip_uint64_t index, const std::string& path, std::uint64_t& allowance) {
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return false;
  const std::string temp = path + ".unzip";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return false;
  const bool copied = copyEntry(entry.get(), out, allowance);
  const bool closed = std::fclose(out) == 0;
  if (copied && closed && files::renameOver(temp, path)) return true;
  files::remove(temp);
  return false;
}

bool writeEntry(zip_t* archive, zip_uint64_t index, const std::string& name, const std::string& dstFolder,
                std::uint64_t& allowance) {
  const std::string path = files::join(dstFolder, name);
  if (name.back() == '/') return files::makeFolders(path);
  const std::string parent = std::filesystem::path(path).parent_path().string();
  return files::makeFolders(parent) && writeFile(archive, index, path, allowance);
}

}  // namespace

ZipReport extractArchive(const std::string& zipPath, const std::string& dstFolder,
                         const std::function<bool()>& stopped, std::uint64_t maxBytes) {
  int error = 0;
  Archive archive(zipPath.empty() ? nullptr : zip_open(zipPath.c_str(), ZIP_RDONLY, &error));
  if (!archive) return failed("cannot open the archive");
  std::vector<std::string> names;
  if (!readSafeNames(archive.get(), names)) return failed("refused an entry that leads outside the folder");
  const auto declared = declaredSize(archive.get(), names.size());
  if (!declared || *declared > maxBytes) return failed("refused an archive that unpacks to too much");
  if (!files::makeFolders(dstFolder)) return failed("cannot make the destination folder");
  ZipReport report;
  std::uint64_t allowance = maxBytes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (stopped()) return failed("stopped");
    if (!writeEntry(archive.get(), i, names[i], dstFolder, allowance))
      return failed("cannot write " + names[i]);
    if (names[i].back() != '/') report.event.response.push_back(names[i]);
  }
  return report;
}

}  // namespace platform::zip
