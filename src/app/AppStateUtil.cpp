#include "app/AppStateUtil.h"

#include <cmath>

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/Numbers.h"
#include "CMN/KPUtil/TableFile.h"
#include "platform/core/Runtime.h"

namespace AppStateUtil {
namespace {

namespace KPUtil = CMN::KPUtil;
constexpr const char* kFileName = "app_states.txt";

double nowInSeconds() {
  return std::floor(platform::Runtime::current().unixSeconds());
}

}  // namespace

KPUtil::Table getAppStates() {
  return KPUtil::loadTableFromFile(kFileName).value_or(KPUtil::Table{});
}

double getAppUseCount() {
  return KPUtil::tableNumber(getAppStates(), "AppUseCount").value_or(0);
}

// A count that does not read as a number starts again at 1, but a first-use time that does is kept:
// it is written once.
void incrementAppUseCount() {
  KPUtil::Table states = getAppStates();
  const auto count = KPUtil::tableNumber(states, "AppUseCount");
  const double newCount = count ? *count + 1 : 1;
  states["AppUseCount"] = newCount;
  if (!count && !KPUtil::tableNumber(states, "AppFirstUseTime")) states["AppFirstUseTime"] = nowInSeconds();
  KPUtil::logDebug("Current App Use Count: " + KPUtil::numberText(newCount));
  KPUtil::saveTableIntoFile(states, kFileName, false);
}

double timeSinceFirstAppUse() {
  const auto firstUse = KPUtil::tableNumber(getAppStates(), "AppFirstUseTime");
  if (!firstUse) {
    KPUtil::logError(
        "appStateUtil.timeSinceFirstAppUse() - there is no recorded time for first use. Need to make sure "
        ".incrementAppUseCount() is called from main");
    return -1;
  }
  return nowInSeconds() - *firstUse;
}

}  // namespace AppStateUtil
