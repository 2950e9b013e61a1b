#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "platform/system/FileLock.h"
#include "platform/system/FileSystem.h"
#include "platform/system/RegularFile.h"

namespace CMN::KPUtil {

// Where a file of the kit lives: one of the app's folders, or a full folder path (the Android
// external files folder of kAndroidExternalFilesDir).
using FileDir = std::variant<platform::Directory, std::string>;

// None for a resource that does not exist.
std::optional<std::string> pathForFile(const std::string& fileName, const FileDir& dir);

// True exactly when the file at the full path can be opened for reading.
bool doesFileExist(const std::string& fullPath);

// The whole text of a file; none when it is not there or cannot be read. Only a regular file is
// read, and a FIFO never makes it wait.
std::optional<std::string> readFileText(const std::string& fileName, const FileDir& dir);
// The same within `limits`, telling a file that is not there from one that cannot be read.
platform::files::FileRead readFile(const std::string& fileName, const FileDir& dir,
                                   const platform::files::ReadLimits& limits);

// The longest a save waits for another process that is saving the same file.
inline constexpr std::chrono::milliseconds kSaveLockWait{2000};

// Held around a save of a file, or around a read, change and save of it, so that processes doing so
// take turns and none writes over a change it has not seen. It waits at most `wait` for a peer; past
// that, or when the lock file cannot be made, the work goes on unlocked: a timeout is an error line
// naming `caller`, a lock file that cannot be made a debug line (its save will fail and say so).
class SaveLock {
 public:
  SaveLock(const std::string& fileName, const FileDir& dir, const std::string& caller,
           std::chrono::milliseconds wait = kSaveLockWait);
  bool held() const { return lock_ && lock_->held(); }

 private:
  std::optional<platform::FileLock> lock_;
};

// The steps of a safe save, one call each, so that a test can fail or interrupt any of them.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Creates the file, which must not exist yet (EEXIST otherwise; a link there is never followed),
  // writes the text, flushes it to the disk and closes it.
  virtual bool writeAndSync(const std::string& path, const std::string& text);
  virtual bool rename(const std::string& from, const std::string& to);
  // Makes a rename inside the folder last through a power cut.
  virtual bool syncFolder(const std::string& folder);
  virtual void remove(const std::string& path);
};

// The writer saves go through; null puts the real one back. Returns the one it replaces.
FileWriter* setFileWriter(FileWriter* writer);

// Writes a temporary file of a name of its own beside `path`, flushes it and renames it over `path`, so
// the file is always either the old or the new text. On failure the old file stays as it was and the
// reason is given.
std::optional<std::string> writeFileSafely(const std::string& path, const std::string& text);

// Saves the text as the file safely, under its `lock`; a file in the documents folder is then marked so
// that cloud backups leave it out, unless backup is allowed. A failure, and any save into the read-only
// resource folder, is an error line naming `caller` and gives false.
bool saveFileText(const std::string& text, const std::string& fileName, const FileDir& dir, bool allowBackup,
                  const std::string& caller, const SaveLock& lock);

}  // namespace CMN::KPUtil
