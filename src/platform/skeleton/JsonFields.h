#pragma once
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/display/Geometry.h"

// Typed reads of the fields of a skeleton file. A field of the wrong kind stops the read with a
// ReadError naming the field; the reader turns it into its error text.
namespace platform::skeleton::json {

using Value = nlohmann::json;

class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(std::string_view where, std::string_view problem);

// The member, or none when absent (null counts as absent).
const Value* find(const Value& object, const char* key);

double number(const Value& object, const char* key, double fallback, std::string_view where);
int wholeNumber(const Value& object, const char* key, int fallback, std::string_view where);
// A value that must itself be a number.
double numberValue(const Value& value, std::string_view where);
std::string text(const Value& object, const char* key, std::string_view fallback, std::string_view where);
// A text field that must be there.
std::string requiredText(const Value& object, const char* key, std::string_view where);
// "RRGGBBAA" (or "RRGGBB") in hexadecimal.
Color color(const Value& object, const char* key, std::string_view where);

// Checks the kind of a value that was found.
const Value& asObject(const Value& value, std::string_view where);
const Value& asArray(const Value& value, std::string_view where);

// `name` in quotes, for error texts.
std::string inQuotes(std::string_view name);

}  // namespace platform::skeleton::json
