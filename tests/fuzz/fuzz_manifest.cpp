// An asset's manifest comes inside a downloaded archive and decides what a deletion removes; no
// name it holds may reach a file outside the asset folder, through ".." or through a link.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "CMN/AssetManifest.h"
#include "FuzzRuntime.h"
#include "FuzzSupport.h"

namespace {

// An asset folder with a file, a sub-folder and a link out of it, beside a file that must never go.
struct Folders {
  Folders() {
    platform::files::makeFolders(asset + "/sub");
    platform::files::writeText(asset + "/a.png", "a");
    platform::files::writeText(asset + "/sub/b.png", "b");
    platform::files::writeText(fuzz::scratch() + "/outside.png", "o");
    ::symlink(fuzz::scratch().c_str(), (asset + "/out").c_str());
    char real[PATH_MAX];
    if (::realpath(asset.c_str(), real)) realAsset = real;
  }
  std::string asset = fuzz::scratch() + "/asset";
  std::string realAsset;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  static const Folders folders;
  for (const auto& name : CMN::AssetManager::parseManifest(fuzz::asText(data, size))) {
    fuzz::check(!name.empty() && name.find_first_of(",\r\n") == std::string::npos,
                "a name is a non-empty piece between commas");
    if (!CMN::AssetManager::isDeletableName(folders.asset, name)) continue;
    char real[PATH_MAX];
    const bool resolves = ::realpath((folders.asset + "/" + name).c_str(), real) != nullptr;
    fuzz::check(resolves && std::string(real).starts_with(folders.realAsset + "/"),
                "only a file inside the asset folder may be deleted");
  }
  return 0;
}
