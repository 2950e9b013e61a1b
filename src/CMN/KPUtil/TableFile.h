#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/Table.h"

namespace CMN::KPUtil {

// A table file holds a few short entries; anything larger is not one of the app's.
inline constexpr std::size_t kMaxTableFileBytes = 1 << 20;

struct TableFileOptions {
  std::optional<FileDir> assetDir;                     // default: the documents folder
  std::chrono::milliseconds lockWait = kSaveLockWait;  // for another process saving the file
};

// One line, "key=value," per entry, no line break; an empty table gives an empty file. Nothing is
// escaped: keys and values must hold neither "," nor "=". A failed save is logged and leaves the
// old file as it was.
void saveTableIntoFile(const std::optional<Table>& table, const std::string& fileName = "data.txt",
                       bool allowBackup = false, const TableFileOptions& options = {});
// None when there is no file, or, with an error line, when what is there cannot be read: anything
// but a regular file (a link is not followed), or a file over kMaxTableFileBytes. Pieces without a
// key or a value are skipped; "true" and "false" come back as flags, everything else as text.
std::optional<Table> loadTableFromFile(const std::string& fileName = "data.txt",
                                       const TableFileOptions& options = {});

// Reads the file, hands its table to `change` (none when there is no file) and saves what that
// gives, all under the file's lock, so that processes changing one file at once each see the
// others' changes. A file that is there but cannot be read is left as it is and `change` is not
// called. Gives the saved table; none when nothing was saved.
std::optional<Table> updateTableInFile(const std::string& fileName,
                                       const std::function<Table(const std::optional<Table>&)>& change,
                                       bool allowBackup = false, const TableFileOptions& options = {});

// The file's text for a table, and the table a text reads as.
std::string tableFileText(const Table& table);
Table parseTableFileText(const std::string& text);

}  // namespace CMN::KPUtil
