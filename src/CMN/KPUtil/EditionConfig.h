#pragma once
#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace CMN::KPUtil {

// The edition configuration module (kAppEdition + "EditionConfig") merged into one record: its
// general keys, overlaid by the entry of the device's operating system, then by the entry of the
// build's market. None when kAppEdition is absent or the module cannot be loaded.
std::optional<platform::json::Value> getEditionConfig();

// A member of a record as a number: ids and keys of up to fourteen digits, either sign. None when it
// is absent or no number; a number beyond that is an error line and none.
std::optional<double> numberMember(const platform::json::Value& record, const std::string& key);

// A member of a record as text: texts as they are, numbers (as numberMember reads them) in their
// decimal form; none otherwise.
std::optional<std::string> textMember(const platform::json::Value& record, const std::string& key);

}  // namespace CMN::KPUtil
