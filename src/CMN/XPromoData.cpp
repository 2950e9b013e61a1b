/*
 * Turns the text of a cross-promotion file into the lists that may be shown. read decodes the text
 * and hands the object to filter, which edits it in place. The running app leaves the app list
 * first, then entries without a usable image name leave both lists, then the apps it must not
 * promote, and last its own features.
 */
#include "CMN/XPromoData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "CMN/KPUtil/Log.h"
#include "CMN/KPUtil/SafeFileName.h"

namespace CMN::XPromoData {
namespace {

using platform::json::Value;

// Indexing an absent key creates a null member, so absent and wrongly typed lists both end as an
// empty array stored in data itself, and later edits through the reference change data.
Value& arrayMember(Value& data, const char* key) {
  Value& member = data[key];
  if (!member.is_array()) member = Value::array();
  return member;
}

bool hasAppID(const Value& entry, const std::string& appID) {
  return entry.is_object() && entry.contains("appID") && idText(entry["appID"]) == appID;
}

// An absent image is only a missing picture; a name that is not one file name could leave the folder.
bool hasSafeImage(const Value& entry, const char* key) {
  if (!entry.contains(key)) return true;
  const Value& name = entry[key];
  return name.is_string() && KPUtil::isSafeFileName(name.get<std::string>());
}

void dropUnsafe(Value& list, const char* listName, const char* imageKey) {
  // Walking from the end means an erase only shifts entries that were already checked.
  for (std::size_t i = list.size(); i-- > 0;) {
    const Value& entry = list[i];
    if (entry.is_object() && hasSafeImage(entry, imageKey)) continue;
    const std::string app =
        entry.is_object() && entry.contains("appID") ? idText(entry["appID"]) : "without an ID";
    KPUtil::logError(std::string("XPromoAssetManager: dropped the entry of app ") + app + " from " +
                     listName + ": it is not a record with a plain " + imageKey + " file name");
    list.erase(i);
  }
}

// The first entry in list order is the running app; every one of its entries goes.
std::optional<Value> takeCurrentApp(Value& apps, const std::string& appID) {
  std::optional<Value> current;
  for (std::size_t i = apps.size(); i-- > 0;) {
    if (!hasAppID(apps[i], appID)) continue;
    // Each earlier match overwrites the later one: with matches at 4 and 1, entry 4 is stored
    // first and entry 1 is what remains.
    current = apps[i];
    apps.erase(i);
  }
  return current;
}

void removeIDs(Value& list, const Value& ids) {
  for (std::size_t i = list.size(); i-- > 0;) {
    const Value& entry = list[i];
    const bool listed = entry.is_object() && entry.contains("appID") &&
                        std::find(ids.begin(), ids.end(), entry["appID"]) != ids.end();
    if (listed) list.erase(i);
  }
}

}  // namespace

std::string idText(const Value& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number()) return platform::json::numberToText(id.get<double>());
  return id.dump();
}

void filter(Value& data, const std::string& appID) {
  Value& apps = arrayMember(data, "appList");
  Value& features = arrayMember(data, "features");
  // This must precede dropUnsafe, which could otherwise discard the running app's entry, and its
  // dontPromote list with it, over a bad icon name.
  const auto current = takeCurrentApp(apps, appID);
  dropUnsafe(apps, "appList", "appIcon");
  dropUnsafe(features, "features", "featureImage");
  if (current) {
    data["currentApp"] = *current;
    const auto dont = current->find("dontPromote");
    if (dont != current->end() && dont->is_array()) {
      removeIDs(apps, *dont);
      removeIDs(features, *dont);
    }
  }
  // Runs even when the app list held no entry for the running app.
  for (std::size_t i = features.size(); i-- > 0;) {
    if (hasAppID(features[i], appID)) features.erase(i);
  }
}

std::optional<Value> read(std::string_view text, const std::string& appID) {
  auto data = platform::json::decode(text);
  if (!data || !data->is_object()) return std::nullopt;
  filter(*data, appID);
  return data;
}

}  // namespace CMN::XPromoData
