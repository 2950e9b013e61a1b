/*
 * Unpacks an archive into a numbered staging folder and, when the extraction reports no error,
 * renames the listed files one by one into the destination. The staging folder is removed before
 * the callback runs, whatever the outcome.
 */
#include "CMN/KPUtil/UnzipInto.h"

#include <filesystem>

#include "CMN/KPUtil/Log.h"
#include "platform/data/Zip.h"

namespace CMN::KPUtil {
namespace {

std::string stagingFolder(const std::string& destFolder) {
  // One counter serves every destination in the process. The first call for "data/art" stages in
  // "data/art.unzip/1", and a second call running alongside gets its own number.
  static std::uint64_t calls = 0;
  return destFolder + ".unzip/" + std::to_string(++calls);
}

// Every file first, then the renames: a file that cannot be moved stops the rest, but what was moved
// is complete.
bool moveFilesInto(const std::string& staging, const std::string& destFolder,
                   const std::vector<std::string>& files) {
  for (const auto& name : files) {
    const std::string to = platform::files::join(destFolder, name);
    // A name such as "img/a.png" needs the folder "img" in the destination before the rename.
    if (!platform::files::makeFolders(std::filesystem::path(to).parent_path().string()) ||
        !platform::files::renameOver(platform::files::join(staging, name), to)) {
      logDebug("kpUtil.unzipInto() can't move " + name + " into place");
      return false;
    }
  }
  return true;
}

}  // namespace

void unzipInto(const std::string& fileName, platform::Directory dir, const std::string& destFolder,
               UnzipIntoCallback callback) {
  const std::string staging = stagingFolder(destFolder);
  // The counter restarts with the process, so an interrupted earlier run may have left files under
  // this number.
  platform::files::remove(staging);
  platform::zip::uncompress(
      {.zipFile = fileName,
       .zipBaseDir = dir,
       .listener =
           [staging, destFolder, callback = std::move(callback)](const platform::zip::ZipEvent& event) {
             const bool ok = !event.isError && moveFilesInto(staging, destFolder, event.response);
             platform::files::remove(staging);
             if (callback) callback(ok, ok ? event.response : std::vector<std::string>{});
           },
       .dstFolder = staging});
}

}  // namespace CMN::KPUtil
