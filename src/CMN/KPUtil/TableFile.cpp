#include "CMN/KPUtil/TableFile.h"

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SplitString.h"

namespace CMN::KPUtil {

std::string tableFileText(const Table& table) {
  std::string text;
  for (const auto& [key, value] : table) text += key + "=" + valueText(value) + ",";
  return text;
}

Table parseTableFileText(const std::string& text) {
  Table table;
  for (const auto& piece : splitString(text, ",")) {
    const auto parts = splitString(piece, "=");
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
  saveFileText(tableFileText(*table), fileName, options.assetDir.value_or(platform::Directory::documents),
               allowBackup, "KPUtil.saveTableIntoFile()");
}

std::optional<Table> loadTableFromFile(const std::string& fileName, const TableFileOptions& options) {
  const auto text = readFileText(fileName, options.assetDir.value_or(platform::Directory::documents));
  if (!text) return std::nullopt;
  return parseTableFileText(*text);
}

}  // namespace CMN::KPUtil
