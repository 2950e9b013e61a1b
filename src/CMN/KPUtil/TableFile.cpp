/*
 * Converts tables to and from "key=value," text and keeps them in files guarded by a save lock. A
 * plain save holds the lock for the save alone, while an update holds one lock across reading,
 * changing and saving.
 */
#include "CMN/KPUtil/TableFile.h"

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SplitString.h"

namespace CMN::KPUtil {
namespace {

constexpr const char* kSaver = "KPUtil.saveTableIntoFile()";

FileDir dirOf(const TableFileOptions& options) {
  return options.assetDir.value_or(platform::Directory::documents);
}

// The documents folder is open to other programs: what is there is read only when it is small and
// a regular file of its own.
platform::files::FileRead readTableText(const std::string& fileName, const FileDir& dir) {
  auto read = readFile(fileName, dir, {.followLinks = false, .maxBytes = kMaxTableFileBytes});
  if (!read.problem.empty())
    logError("KPUtil.loadTableFromFile() can't read " + fileName + ": " + read.problem);
  return read;
}

bool saveTable(const Table& table, const std::string& fileName, const FileDir& dir, bool allowBackup,
               const SaveLock& lock) {
  return saveFileText(tableFileText(table), fileName, dir, allowBackup, kSaver, lock);
}

}  // namespace

std::string tableFileText(const Table& table) {
  std::string text;
  // The map is sorted by key, so equal tables give equal text: b=y and a=x give "a=x,b=y,".
  for (const auto& [key, value] : table) text += key + "=" + valueText(value) + ",";
  return text;
}

Table parseTableFileText(const std::string& text) {
  Table table;
  for (const auto& piece : splitString(text, ",")) {
    const auto parts = splitString(piece, "=");
    // Both "a=" and "=b" split into a single part and are dropped. "a=b=c" gives three parts, of
    // which only a and b are used. When a key occurs twice, the later piece wins.
    if (parts.size() < 2) continue;
    const std::string& value = parts[1];
    if (value == "true" || value == "false") {
      table[parts[0]] = value == "true";
    } else {
      table[parts[0]] = value;
    }
  }
  return table;
}

void saveTableIntoFile(const std::optional<Table>& table, const std::string& fileName, bool allowBackup,
                       const TableFileOptions& options) {
  logDebug("kpUtil.saveTableIntoFile() " + fileName);
  if (!table) {
    logError("KPUtil.saveTableIntoFile() no table passed. required param");
    return;
  }
  const FileDir dir = dirOf(options);
  // The temporary lock lives until the end of this statement, so it covers the whole save.
  saveTable(*table, fileName, dir, allowBackup, SaveLock(fileName, dir, kSaver, options.lockWait));
}

std::optional<Table> loadTableFromFile(const std::string& fileName, const TableFileOptions& options) {
  const auto read = readTableText(fileName, dirOf(options));
  if (!read.text) return std::nullopt;
  return parseTableFileText(*read.text);
}

std::optional<Table> updateTableInFile(const std::string& fileName,
                                       const std::function<Table(const std::optional<Table>&)>& change,
                                       bool allowBackup, const TableFileOptions& options) {
  const FileDir dir = dirOf(options);
  // Taken before the read: if it covered only the save, two processes could both read the old
  // table and the later save would lose the other's change.
  const SaveLock lock(fileName, dir, kSaver, options.lockWait);
  const auto read = readTableText(fileName, dir);
  if (!read.missing() && !read.text) return std::nullopt;
  Table table = change(read.text ? std::optional(parseTableFileText(*read.text)) : std::nullopt);
  logDebug("kpUtil.saveTableIntoFile() " + fileName);
  // By now `change` has run, so its side effects stand even when the save fails and none is
  // returned.
  if (!saveTable(table, fileName, dir, allowBackup, lock)) return std::nullopt;
  return table;
}

}  // namespace CMN::KPUtil
