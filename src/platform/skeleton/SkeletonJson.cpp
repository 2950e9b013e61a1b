/*
 * Turns the JSON text of a skeleton file into SkeletonData, section by section. The readers look
 * up names in what earlier sections stored, so bones are read before slots and slots before skins.
 * A bad field stops the whole read through json::fail, and readSkeletonData turns the exceptions
 * into an error text, so a caller gets complete data or none. Attachments of an unknown type do
 * not stop the read; they are noted in the data and logged at the end.
 */
#include "platform/skeleton/SkeletonJson.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/skeleton/AnimationJson.h"
#include "platform/skeleton/JsonFields.h"
#include "platform/skeleton/SkeletonJsonParts.h"

namespace platform::skeleton {
namespace {

using json::Value;

// Default size of a region that gives none.
constexpr double kDefaultRegionSize = 32;

void readVersion(const Value& root, SkeletonData& data) {
  const Value* skeleton = json::find(root, "skeleton");
  const Value* field = skeleton ? json::find(*skeleton, "spine") : nullptr;
  // The reads below need a non-empty string, so a missing section, a missing field and a value of
  // another type all end here.
  if (!field || !field->is_string() || field->get_ref<const std::string&>().empty()) {
    json::fail("skeleton", "the file gives no version text (skeleton.spine)");
  }
  const std::string& version = field->get_ref<const std::string&>();
  // Compares the whole text before the first dot, so "3.8" passes while "30.1" gives "30" and is
  // refused. Without a dot the full text is compared.
  if (version.substr(0, version.find('.')) != "3") {
    json::fail("skeleton", "version " + json::inQuotes(version) + " is not supported, only 3.x");
  }
  data.version = version;
}

void readBones(const Value& bones, SkeletonData& data, double scale) {
  for (const Value& b : json::asArray(bones, "bones")) {
    BoneData bone;
    bone.name = json::requiredText(json::asObject(b, "bone"), "name", "bone");
    const std::string where = "bone " + json::inQuotes(bone.name);
    if (json::find(b, "parent")) {
      const std::string parent = json::text(b, "parent", "", where);
      // The bone itself is not stored yet, so naming itself as parent fails just like naming a
      // later bone.
      bone.parent = data.findBone(parent);
      if (bone.parent < 0) json::fail(where, "parent " + json::inQuotes(parent) + " is not listed before it");
    }
    // Only lengths and positions take the scale; angles and scale factors do not depend on the
    // unit of length.
    bone.length = json::number(b, "length", 0, where) * scale;
    bone.x = json::number(b, "x", 0, where) * scale;
    bone.y = json::number(b, "y", 0, where) * scale;
    bone.rotation = json::number(b, "rotation", 0, where);
    bone.scaleX = json::number(b, "scaleX", 1, where);
    bone.scaleY = json::number(b, "scaleY", 1, where);
    bone.shearX = json::number(b, "shearX", 0, where);
    bone.shearY = json::number(b, "shearY", 0, where);
    bone.transformMode = json::readTransformMode(b, where);
    // The parent was checked above, so a refusal here can only mean a name already taken.
    if (!data.addBone(std::move(bone))) json::fail(where, "is listed twice");
  }
}

void readSlots(const Value& slots, SkeletonData& data) {
  for (const Value& s : json::asArray(slots, "slots")) {
    SlotData slot;
    slot.name = json::requiredText(json::asObject(s, "slot"), "name", "slot");
    const std::string where = "slot " + json::inQuotes(slot.name);
    const std::string bone = json::requiredText(s, "bone", where);
    slot.bone = data.findBone(bone);
    // Checking the bone here gives an error that names it, and leaves a duplicate name as the only
    // reason for addSlot to refuse below.
    if (slot.bone < 0) json::fail(where, "bone " + json::inQuotes(bone) + " is unknown");
    slot.color = json::color(s, "color", where);
    slot.attachmentName = json::text(s, "attachment", "", where);
    if (!data.addSlot(std::move(slot))) json::fail(where, "is listed twice");
  }
}

std::unique_ptr<Attachment> readRegion(const Value& a, const std::string& name, double scale,
                                       std::string_view where) {
  auto region = std::make_unique<RegionAttachment>();
  region->path = json::text(a, "path", name, where);
  region->x = json::number(a, "x", 0, where) * scale;
  region->y = json::number(a, "y", 0, where) * scale;
  region->rotation = json::number(a, "rotation", 0, where);
  region->scaleX = json::number(a, "scaleX", 1, where);
  region->scaleY = json::number(a, "scaleY", 1, where);
  // The default size is scaled like a given one: at scale 0.5 a region without a width becomes 16
  // wide.
  region->width = json::number(a, "width", kDefaultRegionSize, where) * scale;
  region->height = json::number(a, "height", kDefaultRegionSize, where) * scale;
  region->color = json::color(a, "color", where);
  // Built from the position already scaled, so the offset is in the same units as the bones it is
  // combined with.
  region->offset = Affine::place(region->x, region->y, region->rotation, region->scaleX, region->scaleY);
  return region;
}

std::unique_ptr<Attachment> readBoundingBox(const Value& a, double scale, std::string_view where) {
  auto box = std::make_unique<BoundingBoxAttachment>();
  const int count = json::wholeNumber(a, "vertexCount", 0, where);
  const Value* vertices = json::find(a, "vertices");
  // A vertexCount of 4 needs exactly 8 numbers. The sign is tested before the cast, which would
  // turn a negative count into a huge one. The array must be present even for a count of 0.
  if (!vertices || !vertices->is_array() || count < 0 || vertices->size() != 2 * static_cast<size_t>(count)) {
    json::fail(where, "vertices are not vertexCount x, y pairs (weighted vertices are not read)");
  }
  for (size_t i = 0; i < vertices->size(); i += 2) {
    box->vertices.push_back({json::numberValue((*vertices)[i], where) * scale,
                             json::numberValue((*vertices)[i + 1], where) * scale});
  }
  return box;
}

// Attachment kinds this runtime does not draw are left out.
std::unique_ptr<Attachment> readAttachment(const std::string& key, const Value& a, SkeletonData& data,
                                           double scale, const std::string& where) {
  json::asObject(a, where);
  const std::string type = json::text(a, "type", "region", where);
  // The key is the fallback for the name, and the name is the fallback for a region's path. Key
  // "head" with name "head2" and no path therefore looks for the picture "head2".
  const std::string name = json::text(a, "name", key, where);
  std::unique_ptr<Attachment> attachment;
  if (type == "region") {
    attachment = readRegion(a, name, scale, where);
  } else if (type == "boundingbox") {
    attachment = readBoundingBox(a, scale, where);
  } else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") {
    attachment = json::readMesh(a, name, data, scale, where);
  } else {
    // The null result tells readSkin to add nothing, so looking up this key later finds no
    // attachment in this skin.
    data.noteUnsupported(type + " attachments");
    return nullptr;
  }
  attachment->key = key;
  attachment->name = name;
  return attachment;
}

// SkeletonData already holds a "default" skin, so the file's default skin fills that one instead
// of adding a second. The reference lasts only until another skin is added, which may move the
// list.
Skin& skinNamed(SkeletonData& data, const std::string& name) {
  for (auto& skin : data.skins) {
    if (skin.name == name) return skin;
  }
  return data.skins.emplace_back(name);
}

void readSkin(const std::string& name, const Value& slots, SkeletonData& data, double scale) {
  const std::string where = "skin " + json::inQuotes(name);
  Skin& skin = skinNamed(data, name);
  for (const auto& [slotName, attachments] : json::asObject(slots, where).items()) {
    const int slot = data.findSlot(slotName);
    // An unknown slot fails even when its attachments are empty, because the name is checked
    // before they are read.
    if (slot < 0) json::fail(where, "slot " + json::inQuotes(slotName) + " is unknown");
    for (const auto& [key, value] : json::asObject(attachments, where).items()) {
      auto attachment = readAttachment(key, value, data, scale, where + " attachment " + json::inQuotes(key));
      if (attachment) skin.add(slot, std::move(attachment));
    }
  }
}

// Skins come as an array of named records, or in older files as one object by skin name.
void readSkins(const Value& skins, SkeletonData& data, double scale) {
  if (skins.is_object()) {
    for (const auto& [name, slots] : skins.items()) readSkin(name, slots, data, scale);
    return;
  }
  for (const Value& s : json::asArray(skins, "skins")) {
    const std::string name = json::requiredText(json::asObject(s, "skin"), "name", "skin");
    const Value* attachments = json::find(s, "attachments");
    // A record without attachments still creates its skin, so the name can be found and selected.
    readSkin(name, attachments ? *attachments : Value::object(), data, scale);
  }
}

void readEvents(const Value& events, SkeletonData& data) {
  for (const auto& [name, e] : json::asObject(events, "events").items()) {
    const std::string where = "event " + json::inQuotes(name);
    json::asObject(e, where);
    // The values are given by position: name, whole number, number and text. Those the file leaves
    // out become 0 or empty.
    data.events[name] = {name, json::wholeNumber(e, "int", 0, where), json::number(e, "float", 0, where),
                         json::text(e, "string", "", where)};
  }
}

std::shared_ptr<SkeletonData> readRoot(const Value& root, double scale) {
  if (!root.is_object()) json::fail("skeleton file", "is not a JSON object");
  auto data = std::make_shared<SkeletonData>();
  // The version is checked before any section is read, so a file of another major version fails
  // with that message and not with one about some field.
  readVersion(root, *data);
  if (const Value* v = json::find(root, "bones")) readBones(*v, *data, scale);
  json::readConstraints(root, *data);
  if (const Value* v = json::find(root, "slots")) readSlots(*v, *data);
  if (const Value* v = json::find(root, "skins")) readSkins(*v, *data, scale);
  if (const Value* v = json::find(root, "events")) readEvents(*v, *data);
  // Animations come last, when the bones, slots, skins and events they may refer to are in place.
  // Any section may be absent and then leaves its list as it was constructed.
  if (const Value* v = json::find(root, "animations")) readAnimations(*v, *data, scale);
  return data;
}

}  // namespace

SkeletonDataResult SkeletonJson::readSkeletonData(std::string_view jsonText, std::string_view source) const {
  try {
    auto data = readRoot(Value::parse(jsonText.begin(), jsonText.end()), scale);
    // Reached only after a complete read, so a file that fails logs no unsupported features, only
    // its error is returned.
    for (const std::string& feature : data->unsupported) {
      logLine("ERROR: " + std::string(source) + " uses " + feature +
              ", which the skeleton runtime does not support; they are left out");
    }
    return {std::move(data), ""};
  } catch (const Value::parse_error& e) {
    return {nullptr, std::string("skeleton file is not valid JSON: ") + e.what()};
  } catch (const json::ReadError& e) {
    return {nullptr, e.what()};
  } catch (const std::exception& e) {
    return {nullptr, std::string("skeleton file cannot be read: ") + e.what()};
  }
}

SkeletonDataResult SkeletonJson::readSkeletonDataFile(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, path + ": cannot open the skeleton file"};
  SkeletonDataResult result;
  // Reading the file into a string happens inside this block too, so running out of memory there
  // also becomes an error text.
  try {
    result = readSkeletonData(
        std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, path);
  } catch (const std::exception& e) {
    result.error = std::string("cannot read the skeleton file: ") + e.what();
  }
  // Adds the path once for failures from either the parser or the block above; the failed open has
  // already returned with its own.
  if (!result) result.error = path + ": " + result.error;
  return result;
}

}  // namespace platform::skeleton
