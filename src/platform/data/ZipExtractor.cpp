#include "platform/data/ZipExtractor.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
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

// Only plain files and folders are written: a link, a device, a pipe or a socket could lead outside
// the folder or block the reader. Archives made elsewhere than on Unix carry no file type.
bool isPlainFileOrFolder(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  if (system != ZIP_OPSYS_UNIX) return true;
  const mode_t mode = attributes >> 16;
  return (mode & S_IFMT) == 0 || S_ISREG(mode) || S_ISDIR(mode);
}

// The size the entry declares it unpacks to.
std::uint64_t declaredSize(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return 0;
  return stat.size;
}

// Every entry is checked before anything is written, so a hostile archive leaves no trace.
std::string readSafeNames(zip_t* archive, const ExtractLimits& limits, std::vector<std::string>& names) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) return "refused: too many entries";
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!name || !isSafeEntryName(name) || !isPlainFileOrFolder(archive, index))
      return "refused an entry that leads outside the folder";
    total += declaredSize(archive, index);
    if (total > limits.maxBytes) return "refused: unpacks to more than the limit";
    names.emplace_back(name);
  }
  return "";
}

// Counts down `budget` as it writes, so an entry that lies about its size stops at the limit.
bool copyEntry(zip_file_t* entry, std::FILE* out, std::uint64_t& budget) {
  char chunk[1 << 16];
  zip_int64_t n = 0;
  while ((n = zip_fread(entry, chunk, sizeof chunk)) > 0) {
    const auto size = static_cast<std::uint64_t>(n);
    if (size > budget) return false;
    budget -= size;
    if (std::fwrite(chunk, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) return false;
  }
  return n == 0;
}

// Writes beside the target and renames, so a damaged entry never replaces a good file.
bool writeFile(zip_t* archive, zip_uint64_t index, const std::string& path, std::uint64_t& budget) {
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return false;
  const std::string temp = path + ".unzip";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return false;
  const bool copied = copyEntry(entry.get(), out, budget);
  const bool closed = std::fclose(out) == 0;
  if (copied && closed && files::renameOver(temp, path)) return true;
  files::remove(temp);
  return false;
}

bool writeEntry(zip_t* archive, zip_uint64_t index, const std::string& name, const std::string& dstFolder,
                std::uint64_t& budget) {
  const std::string path = files::join(dstFolder, name);
  if (name.back() == '/') return files::makeFolders(path);
  const std::string parent = std::filesystem::path(path).parent_path().string();
  return files::makeFolders(parent) && writeFile(archive, index, path, budget);
}

}  // namespace

ZipReport extractArchive(const std::string& zipPath, const std::string& dstFolder,
                         const std::function<bool()>& stopped, const ExtractLimits& limits) {
  int error = 0;
  Archive archive(zipPath.empty() ? nullptr : zip_open(zipPath.c_str(), ZIP_RDONLY, &error));
  if (!archive) return failed("cannot open the archive");
  std::vector<std::string> names;
  if (auto refused = readSafeNames(archive.get(), limits, names); !refused.empty()) return failed(refused);
  if (!files::makeFolders(dstFolder)) return failed("cannot make the destination folder");
  ZipReport report;
  std::uint64_t budget = limits.maxBytes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (stopped()) return failed("stopped");
    if (!writeEntry(archive.get(), i, names[i], dstFolder, budget)) return failed("cannot write " + names[i]);
    if (names[i].back() != '/') report.event.response.push_back(names[i]);
  }
  return report;
}

}  // namespace platform::zip
