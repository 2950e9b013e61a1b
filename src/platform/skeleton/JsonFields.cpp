/*
 * Reads single fields out of parsed JSON and checks their kind and range. The readers that take a
 * key go through find, so an absent or null field gives a fallback or, where it is required, an
 * error. A present field of the wrong kind ends in fail, which throws, so a caller gets either a
 * checked value or none. The where text only tells the error which part was being read.
 */
#include "platform/skeleton/JsonFields.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/json/JsonNumber.h"

namespace platform::skeleton::json {
namespace {

// Positions, lengths, times and scales of a skeleton are at most thousands; far beyond that a value
// can only overflow what is computed from it.
constexpr double kMostMagnitude = 1e9;

double hexByte(std::string_view hex, size_t at, std::string_view where) {
  unsigned value = 0;
  const char* begin = hex.data() + at;
  // from_chars stops at the first character that is not a hex digit, so "4g" parses as 4 with end
  // one short, and the check on end turns it down.
  const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
  if (error != std::errc() || end != begin + 2) fail(where, "colour " + inQuotes(hex) + " is not RRGGBBAA");
  return value / 255.0;
}

}  // namespace

void fail(std::string_view where, std::string_view problem) {
  throw ReadError(std::string(where) + ": " + std::string(problem));
}

std::string inQuotes(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

const Value* find(const Value& object, const char* key) {
  // A value that is not an object looks like one without the field; callers that must tell the two
  // apart use asObject first.
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  // The pointer leads into object and holds only while that object stays unchanged.
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

double number(const Value& object, const char* key, double fallback, std::string_view where) {
  const Value* v = find(object, key);
  if (!v) return fallback;
  if (!v->is_number()) fail(where, std::string(key) + " is not a number");
  const auto d = platform::json::checkedNumber(*v, -kMostMagnitude, kMostMagnitude);
  if (!d) fail(where, std::string(key) + " is out of range");
  return *d;
}

int wholeNumber(const Value& object, const char* key, int fallback, std::string_view where) {
  const Value* v = find(object, key);
  if (!v) return fallback;
  const auto n = platform::json::checkedWholeNumber(*v, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max());
  // There is no separate test of the kind as in number: whatever checkedWholeNumber turns down
  // gets this one message.
  if (!n) fail(where, std::string(key) + " is not a whole number");
  return static_cast<int>(*n);
}

double numberValue(const Value& value, std::string_view where) {
  if (!value.is_number()) fail(where, "a value is not a number");
  const auto d = platform::json::checkedNumber(value, -kMostMagnitude, kMostMagnitude);
  if (!d) fail(where, "a value is out of range");
  return *d;
}

std::string text(const Value& object, const char* key, std::string_view fallback, std::string_view where) {
  const Value* v = find(object, key);
  if (!v) return std::string(fallback);
  if (!v->is_string()) fail(where, std::string(key) + " is not a text");
  return v->get<std::string>();
}

std::string requiredText(const Value& object, const char* key, std::string_view where) {
  // An empty text passes, since only absence is refused here.
  if (!find(object, key)) fail(where, std::string(key) + " is missing");
  return text(object, key, "", where);
}

Color color(const Value& object, const char* key, std::string_view where) {
  const std::string hex = text(object, key, "ffffffff", where);
  // The length is settled first because hexByte reads two characters at a fixed position without
  // checking that they exist.
  if (hex.size() != 8 && hex.size() != 6) fail(where, "colour " + inQuotes(hex) + " is not RRGGBBAA");
  // For example, "ff8000" gives 1, about 0.5, 0 and an alpha of 1.
  return {hexByte(hex, 0, where), hexByte(hex, 2, where), hexByte(hex, 4, where),
          hex.size() == 8 ? hexByte(hex, 6, where) : 1.0};
}

const Value& asObject(const Value& value, std::string_view where) {
  if (!value.is_object()) fail(where, "is not an object");
  return value;
}

const Value& asArray(const Value& value, std::string_view where) {
  if (!value.is_array()) fail(where, "is not an array");
  return value;
}

}  // namespace platform::skeleton::json
