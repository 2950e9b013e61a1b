#pragma once
#include <optional>

#include "CMN/KPUtil/Table.h"

// Counts the app's cold starts in "app_states.txt" in the documents folder.
namespace AppStateUtil {

// The file's record; empty when there is no file.
CMN::KPUtil::Table getAppStates();
// 0 when there is no file, no count, or a count that is not a whole number from 0 up.
double getAppUseCount();
// Once per start: counts this use, and on the first one records its time. Gives the new count; none
// when the use could not be counted, because the file is there but cannot be read (it is then left
// as it is) or the new count could not be saved.
std::optional<double> incrementAppUseCount();
// Seconds since the first start; -1, with an error line, when no first start is recorded.
double timeSinceFirstAppUse();

}  // namespace AppStateUtil
