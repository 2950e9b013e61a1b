#pragma once
#include <optional>
#include <string>
#include <variant>

#include "platform/system/FileSystem.h"

namespace CMN::KPUtil {

// Where a file of the kit lives: one of the app's folders, or a full folder path (the Android
// external files folder of kAndroidExternalFilesDir).
using FileDir = std::variant<platform::Directory, std::string>;

// None for a resource that does not exist.
std::optional<std::string> pathForFile(const std::string& fileName, const FileDir& dir);

// True exactly when the file at the full path can be opened for reading.
bool doesFileExist(const std::string& fullPath);

// The whole text of a file; none when it is not there or cannot be read.
std::optional<std::string> readFileText(const std::string& fileName, const FileDir& dir);

// The steps of a safe save, one call each, so that a test can fail or interrupt any of them.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Creates or empties the file, writes the text, flushes it to the disk and closes it.
  virtual bool writeAndSync(const std::string& path, const std::string& text);
  virtual bool rename(const std::string& from, const std::string& to);
  // Makes a rename inside the folder last through a power cut.
  virtual bool syncFolder(const std::string& folder);
  virtual void remove(const std::string& path);
};

// The writer saves go through; null puts the real one back. Returns the one it replaces.
FileWriter* setFileWriter(FileWriter* writer);

// Writes a temporary file beside `path`, flushes it and renames it over `path`, so the file is always
// either the old or the new text. On failure the old file stays as it was and the reason is given.
std::optional<std::string> writeFileSafely(const std::string& path, const std::string& text);

// Saves the text as the file safely; a file in the documents folder is then marked so that cloud
// backups leave it out, unless backup is allowed. A failure, and any save into the read-only resource
// folder, is an error line naming `caller`.
void saveFileText(const std::string& text, const std::string& fileName, const FileDir& dir, bool allowBackup,
                  const std::string& caller);

}  // namespace CMN::KPUtil
