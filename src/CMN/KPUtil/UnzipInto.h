#pragma once
#include <functional>
#include <string>
#include <vector>

#include "CMN/KPUtil/Files.h"

namespace CMN::KPUtil {

// The files an archive put in place, named as in the archive; none written when !ok.
using UnzipIntoCallback = std::function<void(bool ok, const std::vector<std::string>& files)>;

// Unpacks the archive (a file in `dir`) into a staging folder beside `destFolder` and moves its files
// into `destFolder` only once the whole archive was written, so that a refused or damaged archive
// leaves `destFolder` as it was. The callback runs on a later turn of the loop.
void unzipInto(const std::string& fileName, platform::Directory dir, const std::string& destFolder,
               UnzipIntoCallback callback);

}  // namespace CMN::KPUtil
