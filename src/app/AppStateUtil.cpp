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

// A use count is a whole number from 0 up.
std::optional<double> useCountOf(const KPUtil::Table& states) {
  const auto count = KPUtil::tableNumber(states, "AppUseCount");
  if (!count || *count < 0 || std::floor(*count) != *count) return std::nullopt;
  return count;
}

// A file without a readable count is not a state this app wrote (junk, or a record another program
// left): counting starts again at 1 from a clean record, which keeps only a first-use time that reads
// as a number, since that is written once.
KPUtil::Table statesToCount(const std::optional<KPUtil::Table>& stored) {
  if (!stored || useCountOf(*stored)) return stored.value_or(KPUtil::Table{});
  KPUtil::logError(std::string("appStateUtil.incrementAppUseCount() - ") + kFileName +
                   " holds no use count that reads as a whole number; counting again from 1");
  KPUtil::Table clean;
  if (const auto firstUse = KPUtil::tableNumber(*stored, "AppFirstUseTime"))
    clean["AppFirstUseTime"] = *firstUse;
  return clean;
}

KPUtil::Table countedUse(const std::optional<KPUtil::Table>& stored) {
  KPUtil::Table states = statesToCount(stored);
  const auto count = useCountOf(states);
  const double newCount = count ? *count + 1 : 1;
  states["AppUseCount"] = newCount;
  if (!count && !states.contains("AppFirstUseTime")) states["AppFirstUseTime"] = nowInSeconds();
  KPUtil::logDebug("Current App Use Count: " + KPUtil::numberText(newCount));
  return states;
}

}  // namespace

KPUtil::Table getAppStates() {
  return KPUtil::loadTableFromFile(kFileName).value_or(KPUtil::Table{});
}

double getAppUseCount() {
  return useCountOf(getAppStates()).value_or(0);
}

std::optional<double> incrementAppUseCount() {
  // Read, counted and saved under the file's lock, so that apps started at the same moment each
  // count their own use.
  const auto saved = KPUtil::updateTableInFile(kFileName, countedUse);
  if (!saved) {
    KPUtil::logDebug("appStateUtil.incrementAppUseCount() - this use is not counted");
    return std::nullopt;
  }
  return useCountOf(*saved);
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
