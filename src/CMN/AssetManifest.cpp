/*
 * Derives the name of an archive's manifest, splits a manifest's text into file names and checks
 * whether a listed name may be deleted from its folder.
 */
#include "CMN/AssetManifest.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/data/Zip.h"
#include "platform/system/FileSystem.h"

namespace CMN::AssetManager {
namespace {

std::optional<std::string> realFolder(const std::string& path) {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return std::nullopt;
  return std::string(resolved);
}

}  // namespace

std::string manifestNameOf(const std::string& archiveName) {
  const std::string base =
      archiveName.size() > 4 ? archiveName.substr(0, archiveName.size() - 4) : archiveName;
  return base + ".manifest";
}

// Line breaks are dropped, not treated as separators, and empty pieces are skipped:
// "a.png,,b.png," gives two names.
std::vector<std::string> parseManifest(std::string_view text) {
  std::vector<std::string> names;
  std::string piece;
  for (const char c : text) {
    if (c == '\n' || c == '\r') continue;
    if (c != ',') {
      piece += c;
      continue;
    }
    if (!piece.empty()) names.push_back(std::move(piece));
    piece.clear();
  }
  if (!piece.empty()) names.push_back(std::move(piece));
  return names;
}

bool isDeletableName(const std::string& folder, const std::string& name) {
  if (!platform::zip::isSafeEntryName(name) || name.back() == '/') return false;
  const std::string path = platform::files::join(folder, name);
  struct stat st {};
  // lstat does not follow a symbolic link, so a link itself is refused, as are directories and
  // missing files.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const auto root = realFolder(folder);
  const auto parent = realFolder(path.substr(0, path.rfind('/')));
  // The added "/" keeps a sibling such as /data/pack2 from counting as inside /data/pack.
  return root && parent && (*parent == *root || parent->starts_with(*root + "/"));
}

}  // namespace CMN::AssetManager
