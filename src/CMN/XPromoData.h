#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Json.h"

// The cross-promotion file as the more-apps menu gets it.
namespace CMN::XPromoData {

// An app ID as text: a number in its shortest form, a text as it is.
std::string idText(const platform::json::Value& id);

// Removes the running app (kept as "currentApp") and the apps that it must not promote from the
// app list and the features. An entry whose image name is not one plain file name, or that is not
// a record, is dropped alone with an error line; the running app's own entry is read for its
// dontPromote list whatever else it holds. Absent or broken lists become empty ones.
void filter(platform::json::Value& data, const std::string& appID);

// The file's text decoded and filtered; none when it is not a JSON object.
std::optional<platform::json::Value> read(std::string_view text, const std::string& appID);

}  // namespace CMN::XPromoData
