/*
 * Turns the animations of a skeleton file into Animation objects. For each animation, bone, slot
 * and draw order timelines are built and added first, then the events, and the finished object is
 * moved into the skeleton data. The key readers go through forEachKey, which checks time order.
 * Names are resolved to indices or event pointers as they are read, so bones, slots and events
 * must be in the data beforehand. Bad input stops the reading with an error that says where, while
 * kinds that are not played are only noted.
 */
#include "platform/skeleton/AnimationJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/skeleton/BoneTimelines.h"
#include "platform/skeleton/SlotTimelines.h"

namespace platform::skeleton {
namespace {

using json::Value;

// "stepped", a bezier as "curve": x1 with "c2": y1, "c3": x2, "c4": y2, or the older [x1, y1, x2, y2].
Curve readCurve(const Value& key, std::string_view where) {
  const Value* c = json::find(key, "curve");
  if (!c) return Curve::linear();
  if (c->is_string()) return c->get<std::string>() == "stepped" ? Curve::stepped() : Curve::linear();
  if (c->is_number()) {
    // Control values left out default to 0, 1 and 1, so a key with just "curve": 0.25 gives the
    // bezier (0.25, 0, 1, 1).
    return Curve::bezier(json::numberValue(*c, where), json::number(key, "c2", 0, where),
                         json::number(key, "c3", 1, where), json::number(key, "c4", 1, where));
  }
  if (c->is_array() && c->size() == 4) {
    return Curve::bezier(json::numberValue((*c)[0], where), json::numberValue((*c)[1], where),
                         json::numberValue((*c)[2], where), json::numberValue((*c)[3], where));
  }
  json::fail(where, "curve is not \"stepped\", a number or four numbers");
}

// Calls read(key, time) for each key of a timeline array, checking that time never goes back.
template <class ReadKey>
void forEachKey(const Value& keys, const std::string& where, ReadKey read) {
  // Starting at minus infinity lets the first key have a negative time. Keys with equal times
  // pass, as only a step back is refused.
  double last = -std::numeric_limits<double>::infinity();
  for (const Value& key : json::asArray(keys, where)) {
    const double time = json::number(json::asObject(key, where), "time", 0, where);
    if (time < last) json::fail(where, "keys are out of time order");
    last = time;
    read(key, time);
  }
}

// A timeline without keys would hold its property at the setup pose; it is left out.
bool hasKeys(const Value& keys) {
  // A value that is not an array counts as having keys, so a played timeline of the wrong form
  // reaches the array check in forEachKey instead of being skipped without a word.
  return !keys.is_array() || !keys.empty();
}

// x and y of each key, multiplied by factor; an absent value is `fallback`.
void readPairs(const Value& keys, KeyedTimeline<2>& timeline, double fallback, double factor,
               const std::string& where) {
  forEachKey(keys, where, [&](const Value& k, double time) {
    timeline.addKey(
        time,
        {json::number(k, "x", fallback, where) * factor, json::number(k, "y", fallback, where) * factor},
        readCurve(k, where));
  });
}

// None for the kinds of bone timeline this runtime does not play.
std::unique_ptr<Timeline> readBoneTimeline(const std::string& type, const Value& keys, int bone, double scale,
                                           const std::string& where) {
  if (type == "rotate") {
    auto t = std::make_unique<RotateTimeline>(bone);
    forEachKey(keys, where, [&](const Value& k, double time) {
      t->addAngle(time, json::number(k, "angle", 0, where), readCurve(k, where));
    });
    return t;
  }
  if (type == "translate") {
    auto t = std::make_unique<TranslateTimeline>(bone);
    // Offsets are lengths, so they take the skeleton's scale: x 10 at scale 0.5 is stored as 5.
    readPairs(keys, *t, 0, scale, where);
    return t;
  }
  if (type == "scale") {
    auto t = std::make_unique<ScaleTimeline>(bone);
    // Scale keys are ratios: an absent axis means 1, and the skeleton's scale does not touch them.
    readPairs(keys, *t, 1, 1, where);
    return t;
  }
  if (type == "shear") {
    auto t = std::make_unique<ShearTimeline>(bone);
    readPairs(keys, *t, 0, 1, where);
    return t;
  }
  return nullptr;
}

void readBoneTimelines(const Value& bones, SkeletonData& data, double scale, Animation& animation) {
  for (const auto& [boneName, timelines] : json::asObject(bones, "bones").items()) {
    const std::string where =
        "animation " + json::inQuotes(animation.name) + " bone " + json::inQuotes(boneName);
    const int bone = data.findBone(boneName);
    if (bone < 0) json::fail(where, "the bone is unknown");
    for (const auto& [type, keys] : json::asObject(timelines, where).items()) {
      // Tested before the type, so an empty timeline of an unplayed kind is not noted as
      // unsupported either.
      if (!hasKeys(keys)) continue;
      if (auto t = readBoneTimeline(type, keys, bone, scale, where + " " + type)) {
        animation.addTimeline(std::move(t));
      } else {
        data.noteUnsupported(type + " bone timelines");
      }
    }
  }
}

// None for the kinds of slot timeline this runtime does not play.
std::unique_ptr<Timeline> readSlotTimeline(const std::string& type, const Value& keys, int slot,
                                           const std::string& where) {
  if (type == "attachment") {
    auto t = std::make_unique<AttachmentTimeline>(slot);
    forEachKey(keys, where, [&](const Value& k, double time) {
      std::optional<std::string> name;
      // The name stays nullopt when the key has none, which the timeline can tell apart from an
      // empty name.
      if (json::find(k, "name")) name = json::text(k, "name", "", where);
      t->addKey(time, std::move(name));
    });
    return t;
  }
  if (type == "color") {
    auto t = std::make_unique<ColorTimeline>(slot);
    forEachKey(keys, where, [&](const Value& k, double time) {
      const Color c = json::color(k, "color", where);
      t->addKey(time, {c.r, c.g, c.b, c.a}, readCurve(k, where));
    });
    return t;
  }
  return nullptr;
}

void readSlotTimelines(const Value& slots, SkeletonData& data, Animation& animation) {
  for (const auto& [slotName, timelines] : json::asObject(slots, "slots").items()) {
    const std::string where =
        "animation " + json::inQuotes(animation.name) + " slot " + json::inQuotes(slotName);
    const int slot = data.findSlot(slotName);
    if (slot < 0) json::fail(where, "the slot is unknown");
    for (const auto& [type, keys] : json::asObject(timelines, where).items()) {
      if (!hasKeys(keys)) continue;
      if (auto t = readSlotTimeline(type, keys, slot, where + " " + type)) {
        animation.addTimeline(std::move(t));
      } else {
        data.noteUnsupported(type + " slot timelines");
      }
    }
  }
}

// Offsets move the listed slots from their setup places; the others keep their setup order in the
// places left.
std::vector<int> readDrawOrder(const Value& offsets, const SkeletonData& data, const std::string& where) {
  // order[place] is the slot drawn at that place, with -1 for a place still free. With four slots
  // and slot 0 moved by 2, place 2 takes slot 0 and the free places 0, 1 and 3 take slots 1, 2 and
  // 3, giving 1, 2, 0, 3.
  const size_t count = data.slots().size();
  std::vector<int> order(count, -1);
  std::vector<bool> listed(count, false);
  for (const Value& o : json::asArray(offsets, where)) {
    const std::string name = json::requiredText(json::asObject(o, where), "slot", where);
    const int slot = data.findSlot(name);
    if (slot < 0) json::fail(where, "slot " + json::inQuotes(name) + " is unknown");
    if (listed[slot]) json::fail(where, "slot " + json::inQuotes(name) + " is listed twice");
    // Added as long long so that a very large offset is caught by the range check below instead of
    // overflowing.
    const long long place = static_cast<long long>(slot) + json::wholeNumber(o, "offset", 0, where);
    // The range tests come first because order[place] may be read only with a valid place; a value
    // of 0 or more there means another listed slot has taken it.
    if (place < 0 || place >= static_cast<long long>(count) || order[place] >= 0) {
      json::fail(where, "the offset of slot " + json::inQuotes(name) + " does not fit the draw order");
    }
    order[place] = slot;
    listed[slot] = true;
  }
  // Each listed slot took exactly one place, so as many slots as places are left and the search
  // for the next unlisted slot stays within bounds.
  int unlisted = 0;
  for (int& place : order) {
    if (place >= 0) continue;
    while (listed[unlisted]) ++unlisted;
    place = unlisted++;
  }
  return order;
}

void readDrawOrderTimeline(const Value& keys, const SkeletonData& data, Animation& animation) {
  const std::string where = "animation " + json::inQuotes(animation.name) + " drawOrder";
  auto t = std::make_unique<DrawOrderTimeline>();
  forEachKey(keys, where, [&](const Value& k, double time) {
    const Value* offsets = json::find(k, "offsets");
    t->addKey(time, offsets ? readDrawOrder(*offsets, data, where) : std::vector<int>{});
  });
  animation.addTimeline(std::move(t));
}

void readEventKeys(const Value& keys, const SkeletonData& data, Animation& animation) {
  const std::string where = "animation " + json::inQuotes(animation.name) + " events";
  forEachKey(keys, where, [&](const Value& k, double time) {
    const std::string name = json::requiredText(k, "name", where);
    const EventData* event = data.findEvent(name);
    if (!event) json::fail(where, "event " + json::inQuotes(name) + " is not declared");
    // Fields left out of the key take the declared event's values. The event keeps a pointer into
    // the skeleton data, so the declaration must outlive it and stay in place.
    animation.addEvent({event, time, json::wholeNumber(k, "int", event->intValue, where),
                        json::number(k, "float", event->floatValue, where),
                        json::text(k, "string", event->stringValue, where)});
  });
}

}  // namespace

void readAnimations(const Value& animations, SkeletonData& data, double scale) {
  for (const auto& [name, a] : json::asObject(animations, "animations").items()) {
    Animation animation(name);
    // Called for its check alone, before the lookups below treat the value as an object.
    json::asObject(a, "animation " + json::inQuotes(name));
    if (const Value* v = json::find(a, "bones")) readBoneTimelines(*v, data, scale, animation);
    if (const Value* v = json::find(a, "slots")) readSlotTimelines(*v, data, animation);
    const Value* drawOrder = json::find(a, "drawOrder");
    if (!drawOrder) drawOrder = json::find(a, "draworder");
    if (drawOrder && hasKeys(*drawOrder)) readDrawOrderTimeline(*drawOrder, data, animation);
    if (const Value* v = json::find(a, "events")) readEventKeys(*v, data, animation);
    for (const char* kind : {"ik", "transform", "paths", "path", "deform", "ffd"}) {
      if (const Value* v = json::find(a, kind); v && hasKeys(*v))
        data.noteUnsupported(std::string(kind) + " timelines");
    }
    // Added last, so an error partway leaves no half-read animation behind, though those read
    // earlier stay in the data.
    data.animations.push_back(std::move(animation));
  }
}

}  // namespace platform::skeleton
