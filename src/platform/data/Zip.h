#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/FileSystem.h"

namespace platform::zip {

struct ZipEvent {
  bool isError = false;
  std::vector<std::string> response;  // the files written, named as in the archive, in archive order
};

struct UncompressOptions {
  std::string zipFile;  // a name in zipBaseDir
  Directory zipBaseDir = Directory::documents;
  Directory dstBaseDir = Directory::documents;
  std::function<void(const ZipEvent&)> listener;
  std::string dstFolder;  // a full folder path in place of dstBaseDir, when set
};

// Extracts every entry of the archive into dstBaseDir on a background thread, making sub-folders and
// replacing files that exist; the listener is called on a later turn of the current runtime's loop.
// An archive holding any entry that could reach outside that folder (an absolute name, a ".." part, a
// symbolic link, a device) or that unpacks to more than ExtractLimits allow is refused whole: nothing
// is written and the event is an error.
void uncompress(UncompressOptions options);
// Blocks until every extraction started has ended and sent its result, or until limit has passed;
// false on the limit. Its listener still runs on a later turn of the loop.
bool waitUntilIdle(std::chrono::milliseconds limit);

// Whether an archive entry of this name stays inside the folder it is extracted into.
bool isSafeEntryName(std::string_view name);

}  // namespace platform::zip
