/*
 * Writes the kit's debug, error and event lines, each behind its own switch in the global
 * configuration, which is read anew at every call. Tables and directory names go through logDebug,
 * so the debug switch silences them too. Error lines are also passed to the server log, and events
 * go to the analytics object.
 */
#include "CMN/KPUtil/Log.h"

#include "CMN/GlobalConfig.h"
#include "CMN/ServerUtil.h"
#include "platform/core/Log.h"

namespace CMN::KPUtil {

void logDebug(std::string_view text) {
  if (isLoggingDebug()) platform::logLine("DEBUG: " + std::string(text));
}

bool isLoggingDebug() {
  return isSet(globals().kIsLoggingDebug);
}

void logError(std::string_view text) {
  if (!isSet(globals().kIsLoggingError)) return;
  // Built once, so that the console and the server get the same text, prefix included.
  const std::string line = "ERROR: " + std::string(text);
  platform::logLine(line);
  ServerUtil::logErrorMessage(line, "");
}

void logTable(const Table& table, std::string_view label) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [key, value] : table) entries.emplace_back(key, valueText(value));
  logTable(entries, label);
}

void logTable(const std::vector<std::pair<std::string, std::string>>& entries, std::string_view label) {
  const std::string prefix(label);
  int number = 0;
  for (const auto& [key, value] : entries) {
    // Numbers start at 1: an entry (a, x) listed first under the label T reads "T 1: (a, x) ".
    logDebug(prefix + " " + std::to_string(++number) + ": (" + key + ", " + value + ") ");
  }
  logDebug(prefix + " has total " + std::to_string(entries.size()) + " entries");
}

void logEvent(const std::string& name) {
  const GlobalConfig& config = globals();
  if (!isSet(config.kLogFlurry)) return;
  // The echo comes before the check for an analytics object, so a debug run shows the event even
  // when it can't be sent.
  if (isSet(config.kIsLoggingDebug)) platform::logLine("FLURRY: " + name);
  if (!config.Analytics || !config.Analytics->logEvent) {
    logError("-- kpUtil.logEvent can't log to FLURRY since _Analytics isn't defined");
    return;
  }
  config.Analytics->logEvent(name);
}

void logDirectoryType(const FileDir& dir) {
  if (const auto* folder = std::get_if<platform::Directory>(&dir)) {
    logDebug("Directory: " + std::string(platform::directoryName(*folder)));
  } else {
    logDebug("Directory: ExternalFilesDirectory");
  }
}

}  // namespace CMN::KPUtil
