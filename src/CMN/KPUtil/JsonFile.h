#pragma once
#include <optional>
#include <string>

#include "CMN/KPUtil/Files.h"
#include "platform/json/Json.h"

namespace CMN::KPUtil {

// Writes the value's JSON text as the whole file, safely as table files are saved. The resource
// folder, the default, is read-only: saving there is an error.
void saveJSONIntoFile(const std::optional<platform::json::Value>& value,
                      const std::string& fileName = "json_data.txt", bool allowBackup = false,
                      const FileDir& dir = platform::Directory::resource);
// None when the file is not there or is not valid JSON.
std::optional<platform::json::Value> loadJSONFromFile(const std::string& fileName = "json_data.txt",
                                                      const FileDir& dir = platform::Directory::resource);

}  // namespace CMN::KPUtil
