#pragma once
#include <optional>
#include <string>

#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/Table.h"

namespace CMN::KPUtil {

struct TableFileOptions {
  std::optional<FileDir> assetDir;  // default: the documents folder
};

// One line, "key=value," per entry, no line break; an empty table gives an empty file. Nothing is
// escaped: keys and values must hold neither "," nor "=". A failed save is logged and leaves the
// old file as it was.
void saveTableIntoFile(const std::optional<Table>& table, const std::string& fileName = "data.txt",
                       bool allowBackup = false, const TableFileOptions& options = {});
// None when the file cannot be opened. Pieces without a key or a value are skipped; "true" and
// "false" come back as flags, everything else as text.
std::optional<Table> loadTableFromFile(const std::string& fileName = "data.txt",
                                       const TableFileOptions& options = {});

// The file's text for a table, and the table a text reads as.
std::string tableFileText(const Table& table);
Table parseTableFileText(const std::string& text);

}  // namespace CMN::KPUtil
