// The cross-promotion file comes from the content server; whatever it holds, what reaches the menu
// names no image outside the caches folder and never lists the running app.
#include <nlohmann/json.hpp>
#include <string>

#include "CMN/KPUtil/SafeFileName.h"
#include "CMN/XPromoData.h"
#include "FuzzRuntime.h"
#include "FuzzSupport.h"

namespace {

const std::string kAppID = "42";

void checkList(const platform::json::Value& list, const char* imageKey) {
  fuzz::check(list.is_array(), "the lists are arrays");
  for (const auto& entry : list) {
    fuzz::check(entry.is_object(), "every entry is a record");
    if (entry.contains(imageKey)) {
      fuzz::check(
          entry[imageKey].is_string() && CMN::KPUtil::isSafeFileName(entry[imageKey].get<std::string>()),
          "every image is one plain file name");
    }
    fuzz::check(!entry.contains("appID") || CMN::XPromoData::idText(entry["appID"]) != kAppID,
                "the running app is not promoted");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLogs();
  fuzz::InputRuntime input;
  const auto read = CMN::XPromoData::read(fuzz::asText(data, size), kAppID);
  if (!read) return 0;
  checkList((*read)["appList"], "appIcon");
  checkList((*read)["features"], "featureImage");
  return 0;
}
