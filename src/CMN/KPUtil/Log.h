#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "CMN/KPUtil/Files.h"
#include "CMN/KPUtil/Table.h"

namespace CMN::KPUtil {

// "DEBUG: " + text, while kIsLoggingDebug is set.
void logDebug(std::string_view text);
bool isLoggingDebug();
// For lines logged often (each touch, each frame): the text is made only while debug lines are on.
template <class MakeText>
requires std::is_invocable_r_v<std::string, MakeText>
void logDebug(MakeText&& makeText) {
  if (isLoggingDebug()) logDebug(std::string_view(std::forward<MakeText>(makeText)()));
}
// "ERROR: " + text, while kIsLoggingError is set; the same line also goes to the makers' error log.
void logError(std::string_view text);
// One debug line per entry, in the table's order, then the count.
void logTable(const Table& table, std::string_view label);
void logTable(const std::vector<std::pair<std::string, std::string>>& entries, std::string_view label);
// Sends the event to Flurry while kLogFlurry is set, echoed as "FLURRY: " + name in debug runs.
void logEvent(const std::string& name);
void logDirectoryType(const FileDir& dir);

// The text logged for a value that is absent.
inline constexpr std::string_view kNoneText = "none";

}  // namespace CMN::KPUtil
