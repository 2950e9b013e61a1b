#pragma once
#include <functional>
#include <string>

#include "platform/system/FileSystem.h"

namespace CMN::KPUtil {

// Unpacks the archive (in `dir`) into the caches folder once, and calls back when its folder, named
// like the archive without ".zip", is there with every file written. An archive must hold that one
// folder at its top; one that does not, or that is hostile or damaged, is refused with an error line,
// leaves nothing behind and calls nothing back. A second call for an archive still being unpacked
// keeps the first call's callback.
void unzipFile(const std::string& fileName, platform::Directory dir, std::function<void()> callback);
// No callback of an earlier unzipFile runs after this; the unpacking itself goes on.
void cancelUnzipCallback();

}  // namespace CMN::KPUtil
